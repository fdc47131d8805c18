// Arbitrary bytes parsed as a text table in each encoding, with every include served the same
// bytes, and as a record-store file, whose records must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/microedition/rms/RecordImage.h"
#include "common/util/DStringManager.h"

using namespace tqm::io;
using namespace tqm::lang;
using namespace tqm::util;

namespace {

// Serves the input for every include, a few times per parse: include lines that fan out would
// otherwise multiply the work at every level.
class EchoLocator : public DObject, public DResourceLocator {
 public:
  explicit EchoLocator(DPtr<DbyteArray> bytes) : m_bytes(std::move(bytes)) {}

  DPtr<DInputStream> openResource(DPtr<DString>) override {
    if (++m_opens > 32) throwException(DExceptionCode::IO, u"EchoLocator", 1);
    return new DByteArrayInputStream(m_bytes);
  }
  DObject* locatorOwner() override { return this; }

 private:
  DPtr<DbyteArray> m_bytes;
  int m_opens = 0;
};

void parseAsTextTable(const DPtr<DbyteArray>& bytes) {
  for (int32_t encoding : {TextEncoding::Bytes, TextEncoding::StringRecords, TextEncoding::Utf8}) {
    DPtr<DStringManager> table = new DStringManager();
    table->setResourceLocator(DResourceLocatorPtr(new EchoLocator(bytes)));
    try {
      table->parseText(u"dat/fuzz.txt", new DByteArrayInputStream(bytes), encoding, true, true);
    } catch (const DExceptionBase&) {
      // Failures of the text leave the parse; what was read stays.
    }
    table->getDimension(u"K");
    table->getInt(u"K", 0);
    DStringManager::split(table->getStringOrKey(u"K"));
  }
}

bool sameRecords(const DVector& a, const DVector& b) {
  if (a.size() != b.size()) return false;
  for (int32_t i = 0; i < a.size(); ++i) {
    auto* x = static_cast<DbyteArray*>(a.elementAt(i));
    auto* y = static_cast<DbyteArray*>(b.elementAt(i));
    if (x->length != y->length || (x->length > 0 && std::memcmp(x->data, y->data, x->length) != 0))
      return false;
  }
  return true;
}

void parseAsRecordStore(const DPtr<DbyteArray>& bytes) {
  DPtr<DVector> records;
  try {
    records = tqm::rms::detail::readRecords(new DByteArrayInputStream(bytes));
  } catch (const DExceptionBase& e) {
    if (!e.matches(DExceptionCode::Any)) std::abort();
    return;
  }
  DPtr<DbyteArray> image = tqm::rms::detail::recordImage(*records);
  DPtr<DVector> again = tqm::rms::detail::readRecords(new DByteArrayInputStream(image));
  if (!sameRecords(*records, *again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DPtr<DbyteArray> bytes = fuzzInput(data, size);
  parseAsTextTable(bytes);
  parseAsRecordStore(bytes);
  return 0;
}
