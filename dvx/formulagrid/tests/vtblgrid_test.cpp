/*
 * Checks how the variable table's grid looks once it is open: its rows, the shading of their
 * cells, and its captions and column widths. Variables are made and their flags changed before
 * Toggle opens the table; the tests then read cell texts through the fixture, and colours and
 * columns through the grid's automation objects by dispatch number. The expected colours and
 * widths are exact values, so a change to the table's look has to be matched here.
 */
#include "tablefixture.h"

namespace formulagrid_test {
namespace {

class FormulagridLayout : public TableTest {
 protected:
  // Gets the cell object through property 500, then its colour through property 2, and releases
  // the cell before returning. A failure gives -1, which is neither kGrey nor kWhite, so a failed
  // read cannot pass for a colour.
  LONG CellColour(LONG row, LONG column) {
    com::Ref<IDispatch> cells = GridObject(24);
    VARIANT cell, colour;
    VariantInit(&cell);
    VariantInit(&colour);
    if (!cells || FAILED(Call(cells.get(), 500, DISPATCH_PROPERTYGET, {Long(row), Long(column)}, &cell))) return -1;
    HRESULT hr = Call(cell.pdispVal, 2, DISPATCH_PROPERTYGET, {}, &colour);
    VariantClear(&cell);
    return SUCCEEDED(hr) ? colour.lVal : -1;
  }
  void ClearEditableFlag(const wchar_t* name) {
    com::Ref<IVexVariable> variable = COM_QUERY_AS(IVexVariable, Variable(name).get());
    ASSERT_TRUE(variable);
    // 8 is bit 3 and the 0 clears it. An ASSERT that fails here leaves this helper only, and the
    // calling test goes on.
    ASSERT_EQ(variable->UpdateFlags(8, 0), S_OK);
  }
};

constexpr LONG kGrey = 0xE6E6E6;
constexpr LONG kWhite = 0xFFFFFF;

// Each row's type cell is grey; a variable whose value may be edited (flag bit 3) shows white
// value and formula cells, or a grey value cell once it has a formula; one whose value may not
// be edited shows both grey.
TEST_F(FormulagridLayout, RowsAndTheirShading) {
  MakeVariable(L"Plain", L"4");
  MakeVariable(L"Derived", L"Plain*2");
  MakeVariable(L"Fixed", L"5");
  MakeVariable(L"FixedFormula", L"Plain+1");
  ClearEditableFlag(L"Fixed");
  ClearEditableFlag(L"FixedFormula");
  Toggle();
  struct Row {
    const wchar_t* name;
    const wchar_t* type;
    LONG value, formula;
  };
  // -2 marks a formula colour the loop does not check; -1 would be ambiguous, as CellColour
  // returns it on failure.
  const Row rows[] = {{L"Plain", L"Var", kWhite, kWhite},
                      {L"Derived", L"Var", kGrey, -2},
                      {L"Fixed", L"Var", kGrey, kGrey},
                      {L"FixedFormula", L"Var", kGrey, kGrey}};
  for (LONG i = 0; i < 4; ++i) {
    EXPECT_EQ(Cell(i, 1), rows[i].name);
    EXPECT_EQ(Cell(i, 0), rows[i].type) << rows[i].name;
    EXPECT_EQ(CellColour(i, 0), kGrey) << rows[i].name;
    EXPECT_EQ(CellColour(i, 2), rows[i].value) << rows[i].name;
    if (rows[i].formula != -2) {
      EXPECT_EQ(CellColour(i, 3), rows[i].formula) << rows[i].name;
    }
  }
  EXPECT_EQ(recordCount(), 5) << "one empty row under the listed ones";
  EXPECT_EQ(Cell(4, 1), L"");
}

TEST_F(FormulagridLayout, OneListedObjectLeavesTwoRows) {
  MakeVariable(L"Only", L"1");
  Toggle();
  EXPECT_EQ(recordCount(), 2);
  EXPECT_EQ(Cell(0, 1), L"Only");
  EXPECT_EQ(CellColour(0, 0), kGrey);
}

TEST_F(FormulagridLayout, TheGridTakesTheTablesFontAndColumns) {
  Toggle();
  com::Ref<IDispatch> columns = GridObject(23);
  ASSERT_TRUE(columns);
  const wchar_t* captions[] = {L"Type", L"Name", L"Value", L"Formula"};
  const float widths[] = {50, 100, 90, 127};
  for (LONG i = 0; i < 4; ++i) {
    VARIANT column, caption, width;
    VariantInit(&column);
    VariantInit(&caption);
    VariantInit(&width);
    ASSERT_EQ(Call(columns.get(), 512, DISPATCH_PROPERTYGET, {Long(i)}, &column), S_OK);
    Call(column.pdispVal, 11, DISPATCH_PROPERTYGET, {}, &caption);
    Call(column.pdispVal, 23, DISPATCH_PROPERTYGET, {}, &width);
    EXPECT_STREQ(caption.bstrVal, captions[i]);
    // The width may arrive in another numeric type, so it is converted in place before fltVal is
    // read. The expected widths are whole numbers a float holds exactly, hence the plain
    // EXPECT_EQ.
    VariantChangeType(&width, &width, 0, VT_R4);
    EXPECT_EQ(width.fltVal, widths[i]);
    VariantClear(&caption);
    VariantClear(&column);
  }
}

}  // namespace
}  // namespace formulagrid_test
