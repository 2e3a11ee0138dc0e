// What the three text property pages share: they edit the sheet's working copy of the text
// property record and mark in its flag record what the user touched. A control takes part
// in the data exchange only while its property is the same for every box (or while there is
// no flag record); a mixed property's control keeps its empty state. Length fields show
// paper units while the record's unit kind is 11 (paper sizes), else the display unit.
//
// A value field counts as touched only once the user typed into it and entered a text that
// is a value (Return, or leaving the field): a text that is no value is not taken and the
// field shows the old value again (nothing for a mixed one), and a field the user did not
// type into keeps the exact value it was loaded with.
#pragma once

#include <initializer_list>
#include <map>
#include <set>

#include "control/kalcombobox.h"
#include "control/vexunitedit.h"
#include "propspt/kalprpg.h"
#include "txtdata.h"

class CTxtParSheet;

class CTxtPage : public CKalPropertyPage {
  DECLARE_DYNAMIC(CTxtPage)

 public:
  explicit CTxtPage(UINT templateId);

 protected:
  // Finds the parent sheet and its flag record (the start of every OnInitDialog).
  void FindSheet();
  TextProperties& Record();
  bool Takes(TextProp p) const { return !m_pFlags || m_pFlags->Same(p); }
  // The user gave p a value: same and changed, the page modified, saved when save.
  void Touch(TextProp p, bool save);

  struct ValueField {
    VexUnitEdit* edit;
    TextProp prop;
    bool paper;     // a length that follows the unit kind
    bool positive;  // only values above 0 are taken
  };
  void BindValueFields(std::initializer_list<std::pair<int, ValueField>> fields);
  // The end of every OnInitDialog: the page's value fields bound and shown in their units, the
  // page initialised.
  BOOL FinishInitDialog(std::initializer_list<std::pair<int, ValueField>> fields);
  void ExchangeValue(CDataExchange* dx, int id, double& value);
  void ShowValue(const ValueField& field, double value);
  void ExchangeCombo(CDataExchange* dx, KalComboBox& combo, TextProp p, int& value);
  void ExchangeCheck(CDataExchange* dx, int id, TextProp p, int& value);
  // Shows the length fields in paper units or the display unit by the record's unit kind.
  void SetupUnitFields();

  void OnEditUpdate(UINT id);
  void OnEditKillFocus(UINT id);
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  LRESULT OnPaperUnit(WPARAM id, LPARAM unit);
  DECLARE_MESSAGE_MAP()

  CTxtParSheet* m_pSheet = nullptr;
  TextPropertyFlags* m_pFlags = nullptr;
  bool m_bInitialized = false;
  bool m_bLoading = false;  // while the controls are loaded: their notifications are not the user's

 private:
  std::map<int, ValueField> m_fields;
  std::set<int> m_typed;  // value fields typed into since they were last taken
};
