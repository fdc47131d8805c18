/*
 * Checks that += on a DPtr<DString> builds a new string and repoints the holder at it.
 */
#include <gtest/gtest.h>

#include "common/lang/DStringAppend.h"

namespace {

using tqm::lang::DPtr;
using tqm::lang::DString;

TEST(DStringAppend, ReplacesTheHeldString) {
  DPtr<DString> text = u"rms";
  DPtr<DString> before = text;
  text += u"/CFG";
  EXPECT_EQ(text->view(), u"rms/CFG");
  EXPECT_EQ(before->view(), u"rms");  // strings never change in place
  EXPECT_EQ(before->getRefCount(), 1);

  DPtr<DString> nothing;
  // A null holder and a null argument each append as null.
  nothing += nullptr;
  EXPECT_EQ(nothing->view(), u"nullnull");
  text = u"new";
  EXPECT_EQ(text->view(), u"new");
}

}  // namespace
