#pragma once
// HTTP/1.x client over a socket connection, for "http://" addresses. Nothing waits: open starts
// the socket connecting; once getState() is 2 the request is sent with sendRequest; then
// processResponse is called (once per frame, say) until it returns true, after which the code,
// the headers and the body stream can be read.
#include <cstdint>

#include "common/io/DByteArrayOutputStream.h"
#include "common/microedition/io/DConnection.h"
#include "common/microedition/io/HttpResponse.h"
#include "common/util/DHashtable.h"
#include "win/microedition/io/DSocketConnection.h"

namespace tqm::io {

class DHttpConnection : public DStreamConnection {
 public:
  static constexpr int32_t kDefaultPort = 80;

  static DPtr<DHttpConnection> open(DPtr<DString> name, int32_t mode, bool timeouts);

  DHttpConnection(const DHttpConnection&) = delete;
  DHttpConnection& operator=(const DHttpConnection&) = delete;
  ~DHttpConnection() override;

  // The socket's state; 0 without one.
  int32_t getState() override;
  // Does nothing: the socket closes with the connection.
  void close() override {}
  DPtr<DDataInputStream> openDataInputStream() override;
  // The body: the bytes that came with the headers, then the rest from the socket.
  DPtr<DInputStream> openInputStream() override;
  DPtr<DDataOutputStream> openDataOutputStream() override;
  // The request body, written before sendRequest.
  DPtr<DOutputStream> openOutputStream() override;
  virtual DPtr<DString> getEncoding();
  // "Content-Length", or -1 without it.
  virtual int64_t getLength();
  virtual DPtr<DString> getType();
  virtual int32_t getResponseCode();
  virtual void sendRequest();
  virtual bool processResponse();
  virtual bool checkTimeout();

  // The value of the header of that name, compared exactly, then without regard to case.
  DPtr<DString> getHeaderField(DPtr<DString> name);
  DPtr<DString> getResponseMessage();
  void setRequestMethod(DPtr<DString> method);
  // Replaces a property whose name differs only in case ("Host" replaces "host").
  void setRequestProperty(DPtr<DString> key, DPtr<DString> value);
  DPtr<DString> getHost() const { return m_host; }
  int32_t getPort() const { return m_port; }
  DPtr<DString> getPath() const { return m_path; }
  DPtr<DSocketConnection> getSocket() const { return m_socket; }

 private:
  DHttpConnection() = default;
  // Raises unless the headers are complete.
  void checkResponse();
  void writeText(DOutputStream& out, const DPtr<DString>& text);

  DPtr<DString> m_requestMethod;
  int32_t m_versionMajor = 1;
  int32_t m_versionMinor = 1;
  DPtr<DString> m_url;
  DPtr<DString> m_host;
  int32_t m_port = kDefaultPort;
  DPtr<DString> m_path;
  DPtr<util::DHashtable> m_requestProperties;
  int32_t m_mode = 0;
  bool m_timeouts = false;
  DPtr<DByteArrayOutputStream> m_requestBody;
  DPtr<DSocketConnection> m_socket;
  DPtr<DInputStream> m_socketInput;
  HttpResponse m_response;
};

}  // namespace tqm::io
