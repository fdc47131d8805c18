/*
 * Builds an HTTP/1.x request over a socket connection and reads the reply through an HttpResponse.
 * open splits the address into host, port and path, stores a lower-case "host" property and starts
 * the socket connecting. The method, the properties and the body written through openOutputStream
 * are set while the response is still in kSetUp. sendRequest writes the request, lets go of the
 * body and starts the response, and processResponse then steps it. The header accessors raise
 * until the response is kComplete, and openInputStream hands out the bytes left after the headers,
 * followed by the socket stream.
 */
#include "common/microedition/io/DHttpConnection.h"

#include "common/lang/DInteger.h"
#include "common/microedition/io/DHttpInputStream.h"
#include "common/util/DEnumeration.h"
#include "platform/text.h"

namespace tqm::io {

using lang::DbyteArray;
using lang::throwException;
namespace code = lang::DExceptionCode;

namespace {

// Offset of the first character after the scheme, where the authority begins.
constexpr int32_t kHttpSchemeLength = 7;  // "http://"

// The first key of `table` equal to `name` without regard to case, or null.
DPtr<DString> keyIgnoringCase(util::DHashtable& table, const DPtr<DString>& name) {
  // A linear scan over every key, because a hash lookup cannot match a key that differs only in
  // case.
  for (util::DEnumerationPtr keys = table.keys(); keys->hasMoreElements();) {
    auto* key = static_cast<DString*>(keys->nextElement());
    if (key && platform::text::equalsIgnoringCase(key->view(), name->view())) return key;
  }
  return nullptr;
}

}  // namespace

DPtr<DHttpConnection> DHttpConnection::open(DPtr<DString> name, int32_t mode, bool timeouts) {
  // Example with rest "h:8080/p?q:1": slash is 6, colon is 1, the host is "h", the port text is
  // "8080" and the path is "/p?q:1". With rest "h", there is no slash and no colon, so the host is
  // "h" and the path is "/".
  if (!name || !name->startsWith(u"http://")) throwException(code::IllegalArgument, kHttpSource, 365);
  DPtr<DHttpConnection> connection = new DHttpConnection();
  connection->m_url = name;
  connection->m_mode = mode;
  connection->m_timeouts = timeouts;

  // The port is looked for in the authority only: a ':' in the path or query is not one.
  DPtr<DString> rest = name->substring(kHttpSchemeLength);
  int32_t slash = rest->indexOf(u'/');
  int32_t authorityEnd = slash < 0 ? rest->length() : slash;
  int32_t colon = rest->indexOf(u':');
  // A colon at or past the first '/' belongs to the path or query and is ignored.
  if (colon >= authorityEnd) colon = -1;
  // An empty host before the port is rejected.
  if (colon == 0) throwException(code::IllegalArgument, kHttpSource, 385);
  if (colon > 0) {
    connection->m_host = rest->substring(0, colon);
    connection->m_port = lang::DInteger::parseInt(rest->substring(colon + 1, authorityEnd));
  } else {
    connection->m_host = slash > 0 ? rest->substring(0, slash) : rest;
  }
  // The path keeps any query string. Without a '/' after the host, the path is "/".
  connection->m_path = slash > 0 ? rest->substring(slash) : DPtr<DString>(u"/");

  connection->m_requestBody = new DByteArrayOutputStream();
  connection->m_requestProperties = new util::DHashtable(11, 75);
  connection->m_requestMethod = u"GET";
  // The key is lower-case, so setRequestProperty("Host", ...) finds it through the
  // case-insensitive match and replaces it.
  connection->m_requestProperties->put(DPtr<DString>(u"host"), connection->m_host);

  DPtr<DString> socketName = DPtr<DString>(u"socket://") + connection->m_host + u":" + connection->m_port;
  // The socket is opened at once, but sendRequest still requires its state to reach 2.
  connection->m_socket = DSocketConnection::open(socketName, mode, timeouts);
  return connection;
}

// The socket is closed only here, because close() on the connection does nothing.
DHttpConnection::~DHttpConnection() {
  if (m_socketInput) m_socketInput->close();
  if (m_socket) m_socket->close();
}

int32_t DHttpConnection::getState() { return m_socket ? m_socket->getState() : 0; }

DPtr<DDataInputStream> DHttpConnection::openDataInputStream() {
  DPtr<DInputStream> in = openInputStream();
  return in ? new DDataInputStream(in) : nullptr;
}

DPtr<DInputStream> DHttpConnection::openInputStream() {
  // Only kComplete and kFailed reach the default branch. Before sendRequest, and while the head is
  // still being read, this raises.
  switch (m_response.state()) {
    case HttpResponse::kSetUp:
      throwException(code::IllegalState, kHttpSource, 456);
    case HttpResponse::kStatusLine:
    case HttpResponse::kHeaders:
      throwException(code::IllegalState, kHttpSource, 466);
    default:
      // The stream reads from the same pending buffer the response parsed into, so it starts at
      // the first body byte.
      return new DHttpInputStream(m_socketInput, m_response.pending(), m_url);
  }
}

DPtr<DDataOutputStream> DHttpConnection::openDataOutputStream() {
  return new DDataOutputStream(m_requestBody);
}

DPtr<DOutputStream> DHttpConnection::openOutputStream() { return m_requestBody; }

void DHttpConnection::checkResponse() {
  // A failed or timed-out exchange raises IO. Any other unfinished state raises IllegalState.
  if (m_response.state() == HttpResponse::kFailed) throwException(code::IO, kHttpSource, 792);
  if (m_response.state() != HttpResponse::kComplete)
    throwException(code::IllegalState, kHttpSource, 794);
}

DPtr<DString> DHttpConnection::getEncoding() { return getHeaderField(u"Content-Encoding"); }

int64_t DHttpConnection::getLength() {
  DPtr<DString> length = getHeaderField(u"Content-Length");
  // The int32 result is widened. A missing header gives -1.
  return length ? lang::DInteger::parseInt(length) : -1;
}

DPtr<DString> DHttpConnection::getType() { return getHeaderField(u"Content-Type"); }

int32_t DHttpConnection::getResponseCode() {
  checkResponse();
  return m_response.responseCode();
}

DPtr<DString> DHttpConnection::getResponseMessage() {
  checkResponse();
  return m_response.responseMessage();
}

DPtr<DString> DHttpConnection::getHeaderField(DPtr<DString> name) {
  checkResponse();
  util::DHashtable& headers = *m_response.headers();
  // An exact lookup comes first, so the linear scan runs only when it misses.
  if (lang::DObject* value = headers.get(name)) return static_cast<DString*>(value);
  DPtr<DString> key = keyIgnoringCase(headers, name);
  return key ? static_cast<DString*>(headers.get(key)) : nullptr;
}

void DHttpConnection::setRequestMethod(DPtr<DString> method) {
  // sendRequest moves the response out of kSetUp, so the method is fixed from then on.
  if (m_response.state() != HttpResponse::kSetUp) throwException(code::IO, kHttpSource, 322);
  m_requestMethod = std::move(method);
}

void DHttpConnection::setRequestProperty(DPtr<DString> key, DPtr<DString> value) {
  if (m_response.state() != HttpResponse::kSetUp) throwException(code::IO, kHttpSource, 329);
  // Header names ignore case: "Host" must replace the client's "host", not add a second one.
  if (DPtr<DString> existing = keyIgnoringCase(*m_requestProperties, key))
    m_requestProperties->remove(existing);
  m_requestProperties->put(key, value);
}

void DHttpConnection::writeText(DOutputStream& out, const DPtr<DString>& text) {
  out.write(text->getBytes(false));
}

void DHttpConnection::sendRequest() {
  // The socket must have reached state 2, which open's caller waits for.
  if (!m_socket || m_socket->getState() != 2) throwException(code::IO, kHttpSource, 489);
  DPtr<DOutputStream> out = m_socket->openOutputStream();
  writeText(*out, m_requestMethod + u" " + m_path + u" HTTP/" + m_versionMajor + u"." +
                      m_versionMinor + u"\r\n");
  // Writes each stored property as one "name: value" line.
  for (util::DEnumerationPtr keys = m_requestProperties->keys(); keys->hasMoreElements();) {
    DPtr<DString> key = static_cast<DString*>(keys->nextElement());
    writeText(*out, key + u": " + static_cast<DString*>(m_requestProperties->get(key)) + u"\r\n");
  }
  // A body needs its length, or the server cannot tell where it ends.
  int32_t bodySize = m_requestBody ? m_requestBody->size() : 0;
  // Example: a 5-byte body with no Content-Length property in any case adds "Content-Length: 5".
  if (bodySize > 0 && !keyIgnoringCase(*m_requestProperties, u"Content-Length"))
    writeText(*out, DPtr<DString>(u"Content-Length: ") + bodySize + u"\r\n");
  // The empty line ends the head. The body bytes follow it directly.
  writeText(*out, u"\r\n");
  if (bodySize > 0) out->write(m_requestBody->toByteArray());
  // After this, openOutputStream returns null.
  m_requestBody = nullptr;
  // The socket input is opened only after the whole request is written.
  m_socketInput = m_socket->openInputStream();
  // Clears any earlier headers and code, and waits for the status line.
  m_response.start();
}

bool DHttpConnection::processResponse() {
  // Before sendRequest there is no socket input to parse.
  if (!m_socketInput) throwException(code::IO, kHttpSource, 536);
  // The socket state lets the parser end the exchange when the transport closes mid-head.
  return m_response.step(*m_socketInput, getState());
}

bool DHttpConnection::checkTimeout() { return m_response.checkTimeout(); }

}  // namespace tqm::io
