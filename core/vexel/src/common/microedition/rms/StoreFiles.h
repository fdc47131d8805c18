#pragma once
// The files of one record store in the folder "rms": the store itself, its staging files and the
// copy kept of a damaged store. Every write goes to a staging file of its own and replaces the
// target in one step, then the folder is synced, so a crash or a power cut leaves either the old
// or the new content, and two processes saving one store never touch each other's staging files.
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"

namespace tqm::rms::detail {

class StoreFiles {
 public:
  explicit StoreFiles(lang::DPtr<lang::DString> storeName);

  // "rms/NAME", as the file classes take it.
  lang::DPtr<lang::DString> storeFile() const { return m_store; }
  // Replaces the store's content; DIOException when it cannot, the old content then unchanged.
  void writeStore(const lang::DPtr<lang::DbyteArray>& image) const;
  // Makes the store's file holding `image` unless there is one; DIOException when it cannot.
  void createStore(const lang::DPtr<lang::DbyteArray>& image) const;
  // Copies the store file as it stands to "rms/NAME.damaged", or to "rms/NAME.damaged.N" with
  // the first N from 2 not taken, so every earlier copy stays, and returns the copy's name as
  // the file classes take it; DIOException when it cannot.
  lang::DPtr<lang::DString> keepDamaged() const;
  // Removes the staging files left by processes that are no longer running.
  void removeStaleStaging() const;

 private:
  // Puts `bytes` in place of `target` through a staging file; false, nothing changed, when
  // `replace` is false and `target` exists. DIOException when it cannot.
  bool writeDurably(const lang::DPtr<lang::DString>& target,
                    const lang::DPtr<lang::DbyteArray>& bytes, bool replace) const;

  lang::DPtr<lang::DString> m_name;
  lang::DPtr<lang::DString> m_store;
};

// Makes "rms" when it is missing, and makes that durable; false when it cannot be made.
bool makeStoreFolder();

}  // namespace tqm::rms::detail
