/*
 * Checks the array copy for int, byte, object and two-dimensional arrays. It covers cutting the
 * length at the ends, overlap within one array, the exception code and throw site for each bad
 * argument, and the reference counts of copied objects. expectThrown pairs a code with the source
 * file and place the throw should come from, so these tests also fix where in the library each
 * check sits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/LiveProbe.h"
#include "support/Thrown.h"
#include "win/lang/DSystem.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

// The throw site recorded for the argument checks the copy makes itself.
constexpr const char16_t* kSystemSource = u"..\\..\\src\\win\\lang\\DSystem";

DPtr<DintArray> intsOf(const std::vector<int32_t>& values) {
  DPtr<DintArray> array = new DintArray(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) array->data[i] = values[i];
  return array;
}

std::vector<int32_t> valuesOf(const DPtr<DintArray>& array) {
  return std::vector<int32_t>(array->data, array->data + array->length);
}

TEST(DSystemArraycopyTest, CopiesBetweenAndWithinArrays) {
  struct Case {
    const char* what;
    bool sameArray;
    int32_t srcPos, dstPos, length;
    std::vector<int32_t> expected;  // the destination afterwards
  };
  // Source 1..6; a separate destination starts as 0s of length 6.
  const Case cases[] = {
      {"whole range", false, 0, 0, 6, {1, 2, 3, 4, 5, 6}},
      {"cut at the destination's room", false, 0, 2, 10, {0, 0, 1, 2, 3, 4}},
      {"stops quietly at the end of a separate source", false, 4, 0, 5, {5, 6, 0, 0, 0, 0}},
      {"positions at the ends copy nothing", false, 6, 6, 3, {0, 0, 0, 0, 0, 0}},
      {"zero length", false, 1, 1, 0, {0, 0, 0, 0, 0, 0}},
      {"overlap shifting up", true, 0, 1, 4, {1, 1, 2, 3, 4, 6}},
      {"overlap shifting down", true, 1, 0, 5, {2, 3, 4, 5, 6, 6}},
      {"within one array, cut at its end", true, 0, 3, 5, {1, 2, 3, 1, 2, 3}},
  };
  // The length is cut to what fits. With a separate destination of 6 at position 2, a length of 10
  // copies 4; a source starting at 4 gives only 2. Within one array, overlap is copied as if
  // through a temporary, so shifting 1..6 up by one gives 1,1,2,3,4,6 rather than repeated 1s.
  for (const Case& c : cases) {
    DPtr<DintArray> src = intsOf({1, 2, 3, 4, 5, 6});
    DPtr<DintArray> dst = c.sameArray ? src : new DintArray(6);
    EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(src, c.srcPos, dst, c.dstPos, c.length); }),
              Thrown())
        << c.what;
    EXPECT_EQ(valuesOf(dst), c.expected) << c.what;
  }
}

TEST(DSystemArraycopyTest, PastTheSourceEndWithinOneArrayThrowsAndChangesNothing) {
  DPtr<DintArray> ints = intsOf({1, 2, 3, 4, 5, 6});
  // Within one array only the destination's room cuts the length, so 5 from position 4 overruns
  // the 2 units left in the source. The primitive array's own check throws before anything is
  // written.
  EXPECT_EQ(
      thrownBy([&] { DSystem::arraycopy(ints, 4, ints, 0, 5); }),
      expectThrown(code::ArrayIndexOutOfBounds, u"..\\..\\src\\common\\lang\\DPrimitiveArray", 56));
  EXPECT_EQ(valuesOf(ints), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  DPtr<DObjectArray> objects = new DObjectArray(3);
  // An object array fails the same case with a different code, from its own class.
  EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(objects, 2, objects, 0, 2); }),
            expectThrown(code::IndexOutOfBounds, u"..\\..\\src\\common\\lang\\DObjectArray", 136));
}

TEST(DSystemArraycopyTest, ArgumentFailuresNameEachForm) {
  DPtr<DintArray> ints = new DintArray(4);
  DPtr<DbyteArray> bytes = new DbyteArray(4);
  DPtr<DObjectArray> objects = new DObjectArray(4);
  struct Case {
    int32_t srcPos, dstPos, length;
  };
  // Negative positions or lengths fail, and so does a position past the length of 4, even when
  // nothing would be copied.
  const Case badArguments[] = {{-1, 0, 1}, {0, -1, 1}, {0, 0, -1}, {5, 0, 0}, {0, 5, 0}};
  for (const Case& c : badArguments) {
    EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(ints, c.srcPos, ints, c.dstPos, c.length); }),
              expectThrown(code::IndexOutOfBounds, kSystemSource, 174));
    EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(bytes, c.srcPos, bytes, c.dstPos, c.length); }),
              expectThrown(code::IndexOutOfBounds, kSystemSource, 93));
    EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(objects, c.srcPos, objects, c.dstPos, c.length); }),
              expectThrown(code::IndexOutOfBounds, kSystemSource, 39));
  }
  // A null array on either side fails, each form at its own site.
  EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(ints, 0, nullptr, 0, 1); }),
            expectThrown(code::NullPointer, kSystemSource, 171));
  EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(nullptr, 0, bytes, 0, 1); }),
            expectThrown(code::NullPointer, kSystemSource, 90));
  EXPECT_EQ(thrownBy([&] { DSystem::arraycopy(objects, 0, nullptr, 0, 1); }),
            expectThrown(code::NullPointer, kSystemSource, 36));
}

TEST(DSystemArraycopyTest, ObjectCopiesKeepCountsExact) {
  const int before = LiveProbe::live();
  {
    DPtr<DObjectArray> src = new DObjectArray(3);
    DPtr<DObjectArray> dst = new DObjectArray(3);
    LiveProbe* a = new LiveProbe();
    LiveProbe* b = new LiveProbe();
    src[0] = a;
    src[1] = b;
    dst[2] = new LiveProbe();  // overwritten below: its last reference goes

    DSystem::arraycopy(src, 0, dst, 1, 2);
    EXPECT_EQ(dst[1].get(), a);
    EXPECT_EQ(dst[2].get(), b);
    // Each probe is now held by src and by dst, so it has 2 references. The overwritten third
    // probe was freed, which leaves 2 more live than before.
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(b->getRefCount(), 2);
    EXPECT_EQ(LiveProbe::live(), before + 2);

    // Within one array the temporary copy is released again.
    DSystem::arraycopy(src, 0, src, 1, 2);
    EXPECT_EQ(src[1].get(), a);
    EXPECT_EQ(src[2].get(), b);
    // a now sits in src[0], src[1] and dst[1]. b moved from src[1] to src[2] and keeps its 2
    // references.
    EXPECT_EQ(a->getRefCount(), 3);
    EXPECT_EQ(b->getRefCount(), 2);
  }
  // Leaving the scope releases both arrays and, with them, every probe.
  EXPECT_EQ(LiveProbe::live(), before);
}

TEST(DSystemArraycopyTest, ArraysOfRowsCopyAsObjectArrays) {
  DPtr<DintArray2d> grid = new DintArray2d(2, 3);
  grid[0][1] = 7;
  DSystem::arraycopy(grid, 0, grid, 1, 1);
  // Rows are copied as references, so both slots share one row afterwards.
  EXPECT_EQ(grid[1].get(), grid[0].get());
  EXPECT_EQ(grid[1][1], 7);
}

}  // namespace
