/*
 * Tests the spool backend, which works through a folder. Sent messages become files in its outbox,
 * inbox files are read as incoming messages, and a watcher thread reports inbox files as they
 * appear. Each test gets its own folder under the temp directory, named by process id and test
 * name. SetUp clears that folder before creating the backend, and TearDown releases the backend
 * before removing the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "platform/messaging.h"
#include "support/Patience.h"

namespace fs = std::filesystem;

namespace {

class SpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("spool-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Cleared first so that leftovers from an earlier run with the same process id and test name
    // cannot show up as messages.
    fs::remove_all(folder);
    spool = platform::makeSpoolBackend(folder.string());
  }
  void TearDown() override {
    // Released before the folder is removed, so the backend lets go of the folder before its files
    // are deleted.
    spool.reset();
    fs::remove_all(folder);
  }

  void drop(const std::string& name, const std::string& content) {
    // Writes straight into inbox, which the backend is expected to have created. The temporary
    // stream is flushed and closed at the end of the statement.
    std::ofstream(folder / "inbox" / name, std::ios::binary) << content;
  }

  fs::path folder;
  std::shared_ptr<platform::MessagingBackend> spool;
};

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SpoolTest, SentMessageBecomesAnOutboxFile) {
  platform::OutgoingSms message{SMSAT_INTERNATIONAL, u"4479001", u"h\u00e9llo\nthere", {}, SMSDE_OPTIMAL, 0};
  ASSERT_EQ(spool->sendSms(message), S_OK);
  message.addressType = SMSAT_UNKNOWN;
  message.address = u"555";
  ASSERT_EQ(spool->sendSms(message), S_OK);

  std::vector<std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder / "outbox"))
    contents.push_back(contentOf(entry.path()));
  std::sort(contents.begin(), contents.end());
  // An international address is written with a leading plus and an unknown one as it stands. The
  // file holds the address line, then the text as UTF-8 with its line breaks kept, then a final
  // newline. Sorting makes the check independent of file names and directory order.
  EXPECT_EQ(contents, (std::vector<std::string>{"+4479001\nh\xc3\xa9llo\nthere\n",
                                                "555\nh\xc3\xa9llo\nthere\n"}));
}

TEST_F(SpoolTest, InboxFilesAreMessages) {
  drop("a.sms", "+4411\nfirst line\nsecond\n");
  drop("b.sms", "12345");
  // A name starting with a dot is not read as a message, so only two of the three files come back.
  drop(".partial", "999\nnot yet");
  auto messages = spool->inbox();
  std::sort(messages.begin(), messages.end(),
            [](const auto& x, const auto& y) { return x.entryId < y.entryId; });
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].sender, u"+4411");
  // The first line is the sender and the rest is the text, with the final newline dropped. A file
  // with no newline is all sender and has empty text.
  EXPECT_EQ(messages[0].text, u"first line\nsecond");
  // The entry id is the bytes of the file name.
  EXPECT_EQ(messages[0].entryId, (platform::EntryId{'a', '.', 's', 'm', 's'}));
  // A non-zero high word shows that the delivery time was filled in.
  EXPECT_GT(messages[0].deliveryTime.dwHighDateTime, 0u);
  EXPECT_EQ(messages[1].sender, u"12345");
  EXPECT_EQ(messages[1].text, u"");
}

TEST_F(SpoolTest, DroppedFileIsReportedFromTheWatcherThread) {
  std::promise<platform::EntryId> arrived;
  std::atomic<int> arrivals{0};
  spool->startWatching([&](const platform::EntryId& id) {
    // Only the first arrival sets the promise, which can be set once; later arrivals are only
    // counted.
    if (arrivals++ == 0) arrived.set_value(id);
  });
  drop(".writing", "1\nx");  // not a message until it has its name
  // The rename is what makes the message appear, since the dot-named file is not one.
  fs::rename(folder / "inbox" / ".writing", folder / "inbox" / "new.sms");
  auto future = arrived.get_future();
  ASSERT_EQ(future.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(future.get(), (platform::EntryId{'n', 'e', 'w', '.', 's', 'm', 's'}));
  spool->stopWatching();
  drop("later.sms", "1\ny");
  // After stopWatching, the new file is expected to go unreported, so the count stays at one.
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
