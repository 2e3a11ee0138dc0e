/*
 * Moves ten values of the dimension record between the record and the controls of one page. SetUp
 * fills the lists once, Exchange then ties each control to an entry number and a record field for
 * both directions, and EntryOfControl gives the same number back for a control that changed. The
 * numbers in those two functions have to agree, because entry numbers also index the same-value
 * mask.
 */
#include "dimparterm.h"

#include "dimchoices.h"
#include "dimparsht.h"
#include "gaugestyleids.h"

namespace {

constexpr int kTermFirst = 1506;
constexpr int kTermNumberA = 1473;
constexpr int kTermNumberB = 1486;
constexpr int kTermSettingA = 1232;
constexpr int kTermThird = 1490;
constexpr int kTermSecond = 1111;
constexpr int kTermSettingB = 1162;
constexpr int kTermSettingC = 1508;
constexpr int kTermFlag = 1468;
constexpr int kTermSettingD = 1492;

// Each pair joins a stored value with a string id. SetUp lists the same ids, so a new choice has
// to be added in both places.
constexpr DimChoice kTermSettingBChoices[] = {{1, 12295}, {2, 12293}};
constexpr DimChoiceTable kTermSettingBTable{kTermSettingBChoices, 12295, 1};
constexpr DimChoice kTermSettingCChoices[] = {{1, 12283}, {2, 12281}, {3, 12279}};
constexpr DimChoiceTable kTermSettingCTable{kTermSettingCChoices, 12283, 1};
constexpr DimChoice kTermSettingDChoices[] = {{1, 12247}, {2, 12246}, {3, 12273}};
constexpr DimChoiceTable kTermSettingDTable{kTermSettingDChoices, 12247, 3};

}  // namespace

CDimParTerm::CDimParTerm() : CDimParPage(IDD_DIMPAR_TERMINATORS) {}

HRESULT CDimParTerm::SetUp() {
  for (int id : {kTermFirst, kTermThird, kTermSecond}) AddChoices(id, kDimTerminatorEntries);
  AddChoices(kTermSettingA, kDimLineSettingEntries);
  AddChoices(kTermSettingB, {12295, 12293});
  AddChoices(kTermSettingC, {12283, 12281, 12279});
  AddChoices(kTermSettingD, {12247, 12246, 12273});
  return S_OK;
}

void CDimParTerm::Exchange(CDataExchange* dx) {
  DimensionStyleData& r = Record();
  ExchangeChoice(dx, kTermFirst, 15, r.terminatorType, kDimTerminatorTable);
  ExchangeNumber(dx, kTermNumberA, 17, r.terminatorNumberA);
  ExchangeNumber(dx, kTermNumberB, 19, r.terminatorNumberB);
  ExchangeChoice(dx, kTermSettingA, 16, r.terminatorSettingA, kDimLineSettingTable);
  ExchangeChoice(dx, kTermThird, 18, r.thirdTerminatorType, kDimTerminatorTable);
  ExchangeChoice(dx, kTermSecond, 45, r.secondTerminatorType, kDimTerminatorTable);
  ExchangeChoice(dx, kTermSettingB, 46, r.terminatorSettingB, kTermSettingBTable);
  ExchangeChoice(dx, kTermSettingC, 20, r.terminatorSettingC, kTermSettingCTable);
  ExchangeCheck(dx, kTermFlag, 22, r.terminatorFlag);
  ExchangeChoice(dx, kTermSettingD, 21, r.terminatorSettingD, kTermSettingDTable);
}

int CDimParTerm::EntryOfControl(int id) const {
  switch (id) {
    case kTermFirst: return 15;
    case kTermNumberA: return 17;
    case kTermNumberB: return 19;
    case kTermSettingA: return 16;
    case kTermThird: return 18;
    case kTermSecond: return 45;
    case kTermSettingB: return 46;
    case kTermSettingC: return 20;
    case kTermFlag: return 22;
    case kTermSettingD: return 21;
    default: return -1;
  }
}

// The first terminator drives the second one; other controls take the shared path with their entry
// number.
void CDimParTerm::OnControlChange(int id) {
  if (id != kTermFirst) return CommonChange(EntryOfControl(id));
  // The second terminator is about to get one common value, so its mask entry is set while its
  // applies part is kept. Without a mask only the record changes.
  if (m_pMask) m_pMask->entry[45] = MaskEntry{m_pMask->entry[45].applies, 1, 1};
  CommonChange(15);
  // Copied after CommonChange, because terminatorType has to hold the new choice by then.
  Record().secondTerminatorType = Record().terminatorType;
  // FALSE makes this exchange run from record to control, and only the second terminator's list is
  // refreshed.
  CDataExchange show(this, FALSE);
  ExchangeChoice(&show, kTermSecond, 45, Record().secondTerminatorType, kDimTerminatorTable);
}
