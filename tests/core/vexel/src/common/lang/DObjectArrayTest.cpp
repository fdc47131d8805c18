/*
 * Checks object arrays and the typed multi-dimensional arrays built on them: how elements count
 * references, which exception each bad access throws, how nested rows are allocated and which
 * class names arrays report. LiveProbe counts living probes, so a test can see when an element is
 * released.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "support/LiveProbe.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

TEST(DObjectArrayTest, ElementsHoldOneCountEach) {
  const int before = LiveProbe::live();
  DPtr<LiveProbe> probe = new LiveProbe();
  {
    DPtr<DObjectArray> array = new DObjectArray(3);
    EXPECT_EQ(array[0], nullptr);
    array[0] = probe;
    array[1] = probe;
    // The count of 3 comes from probe itself and from each of the two slots.
    EXPECT_EQ(probe->getRefCount(), 3);
    array[1] = new LiveProbe();
    // Replacing slot 1 drops that slot's count on probe, and the new probe raises the live count
    // to two above the start.
    EXPECT_EQ(probe->getRefCount(), 2);
    EXPECT_EQ(LiveProbe::live(), before + 2);
  }
  // The array released every element it held.
  EXPECT_EQ(probe->getRefCount(), 1);
  EXPECT_EQ(LiveProbe::live(), before + 1);
}

TEST(DObjectArrayTest, AccessFailures) {
  DPtr<DObjectArray> array = new DObjectArray(2);
  DPtr<DObjectArray> none;
  // A negative length is kept as given, and every index then fails.
  DPtr<DObjectArray> empty = new DObjectArray(-1);
  const Thrown outOfBounds =
      expectThrown(code::IndexOutOfBounds, u"..\\..\\src\\common\\lang\\DObjectArray", 136);

  EXPECT_EQ(empty->length, -1);
  EXPECT_EQ(thrownBy([&] { empty[0]; }), outOfBounds);
  EXPECT_EQ(thrownBy([&] { array[2]; }), outOfBounds);
  EXPECT_EQ(thrownBy([&] { array[-1] = nullptr; }), outOfBounds);
  // A null array pointer fails as a null dereference rather than as an index error.
  EXPECT_EQ(thrownBy([&] { none[0]; }), expectNullDereference());

  DPtr<DintArray2d> rows = new DintArray2d(1);
  EXPECT_EQ(thrownBy([&] { rows[1]; }), outOfBounds);
  // Rows start null, so indexing into one throws NullPointer from the primitive array code.
  EXPECT_EQ(thrownBy([&] { rows[0][0]; }),
            expectThrown(code::NullPointer, u"..\\..\\src\\common\\lang\\DPrimitiveArray", 53));
}

TEST(DObjectArrayTest, ArraysOfRowsAreMadeWithTheirDimensions) {
  // Giving every dimension allocates every row zero-filled, so a write through grids[1] leaves
  // grids[0] untouched.
  DPtr<DintArray3d> grids = new DintArray3d(2, 3, 4);
  ASSERT_EQ(grids->length, 2);
  DPtr<DintArray2d> grid = grids[1];
  ASSERT_EQ(grid->length, 3);
  EXPECT_EQ(grid[2]->length, 4);
  grids[1][2][3] = 9;
  EXPECT_EQ(grid[2][3], 9);
  EXPECT_EQ(grids[0][2][3], 0);

  DPtr<DboolArray2d> flags = new DboolArray2d(2, 5);
  EXPECT_FALSE(flags[1][4]);

  // With only the first dimension given, rows stay null until set. Sharing a row counts each slot,
  // and each DPtr adds one more.
  DPtr<DbyteArray2d> rows = new DbyteArray2d(2);
  EXPECT_EQ(rows[0], nullptr);
  rows[0] = new DbyteArray(1);
  rows[1] = rows[0];
  EXPECT_EQ(rows[0].get(), rows[1].get());
  EXPECT_EQ(rows[0]->getRefCount(), 2);
  DPtr<DObject> asObject = rows[1];
  EXPECT_EQ(asObject->getRefCount(), 3);
}

TEST(DObjectArrayTest, ClassNames) {
  DPtr<DString> text = u"x";
  DPtr<DTypedArray<DString>> strings = new DTypedArray<DString>(2);
  strings[0] = text;
  DPtr<DTypedArray2d<DString>> table = new DTypedArray2d<DString>(1);

  struct Case {
    DPtr<DObject> array;
    const char* name;
  };
  // The typed arrays here take their narrow name from element 0: strings reports DStringArray, and
  // an empty one falls back to DObjectArray. The wide name is DObject in every case.
  const Case cases[] = {
      {new DObjectArray(1), "DObject"},
      {new DboolArray2d(1), "DboolArray2d"},
      {new DbyteArray2d(1), "DbyteArray2d"},
      {new DintArray2d(1), "DintArray2d"},
      {new DintArray3d(1), "DintArray3d"},
      {strings, "DStringArray"},
      {new DTypedArray<DString>(0), "DObjectArray"},
      {table, "DObjectArray2d"},
      {new DTypedArray2d<DString>(0), "DObjectArray2d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.array->getClassName()), c.name);
    EXPECT_EQ(std::u16string(c.array->getClassNameW()), u"DObject");
  }

  table[0] = strings;
  // Once its row holds a DStringArray, the table reports DStringArray2d.
  EXPECT_STREQ(table->getClassName(), "DStringArray2d");

  DPtr<DTypedArray<DString>> nullFirst = new DTypedArray<DString>(1);
  // A null element 0 makes the narrow-name query fail as a null dereference.
  EXPECT_EQ(thrownBy([&] { nullFirst->getClassName(); }), expectNullDereference());
}

}  // namespace
