// The user attribute page: the user attribute sets of the one element a properties sheet
// shows. A combo box lists the element's sets (a typed name that is no set starts a new one),
// a grid holds one row per attribute (name, type, value), and a small editor (name, type,
// value, add and delete) follows the grid's selected row. The grid is written into a set when
// the sheet closes with OK, when the user stores it with the store button, or when the user
// agrees to store it before switching sets; Cancel discards whatever was not stored.
//
// Every sheet that shows one element adds the page last:
//
//   CKalUserAttrPage page;
//   page.SetCommand(this);
//   page.SetSelectSet(m_pSelectSet);
//   page.SetPersistManager(document);
//   sheet.AddPage(&page);
//
// Type names, value checks and the text form of values are the page's own vocabulary
// (TypeName, TypeFromDisplayName, ParseValue, ValidateValue); set access goes through
// CKalAttrSetList.
#pragma once

#include <vector>

#include "afx/combobox.h"
#include "afx/eventsink.h"
#include "basekit/usertext.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "propspt/kalatrset.h"
#include "propspt/kalgridpg.h"

class VexMsgTarget;

// The dialog template and control ids of the page.
inline constexpr UINT IDD_KAL_USER_ATTR_PAGE = 6054;
inline constexpr int IDC_ATTR_SET_COMBO = 20333;
inline constexpr int IDC_ATTR_NAME_COMBO = 20335;
inline constexpr int IDC_ATTR_TYPE_COMBO = 20336;
inline constexpr int IDC_ATTR_VALUE_EDIT = 20337;
inline constexpr int IDC_ATTR_ADD = 20338;
inline constexpr int IDC_ATTR_DELETE = 20339;
inline constexpr int IDC_ATTR_GRID = 20342;
inline constexpr int IDC_ATTR_STORE_SET = 20343;
inline constexpr int IDC_ATTR_DELETE_SET = 20344;

class CKalUserAttrPage : public CKalGridPage {
  DECLARE_DYNCREATE(CKalUserAttrPage)

 public:
  CKalUserAttrPage();
  ~CKalUserAttrPage() override;

  // What the creator gives before the sheet runs; none is owned by the page.
  void SetCommand(VexMsgTarget* command) { m_pCommand = command; }
  void SetSelectSet(IVexSelectSet* selectSet) { m_pSelectSet = selectSet; }
  void SetPersistManager(IVexPersistManager* manager) { m_pPersistManager = manager; }
  VexMsgTarget* GetCommand() const { return m_pCommand; }
  IVexSelectSet* GetSelectSet() const { return m_pSelectSet; }
  IVexPersistManager* GetPersistManager() const { return m_pPersistManager; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // ---- Types and values -----------------------------------------------------------
  // The page's name of a variant type (16 and 18 are texts); others give the unknown name.
  void TypeName(USHORT type, GUserText* name) const;
  // The definition a displayed type name stands for (case counts); no match is a text.
  void TypeFromDisplayName(const char* name, AttrDef* definition) const;
  // A text or scalar type name in any case becomes the page's own text of it.
  bool NormalizeTypeName(GUserText* name) const;
  // Whether the text converts to the type in the user's locale (arrays element by element).
  HRESULT ParseValue(USHORT type, const wchar_t* text) const;
  HRESULT ParseValueByTypeName(const GUserText& typeName, const wchar_t* text) const;
  // The check a row passes before it is stored: arrays need braces; report shows the message.
  HRESULT ValidateValue(AttrDef* definition, GUserText* value, BOOL report);
  // The value typed in the editor against the type chosen there.
  BOOL CheckTypedValue(BOOL report);

 protected:
  // ---- Sets and grid --------------------------------------------------------------
  HRESULT SelectSet(const GUserText& name, int index);
  HRESULT FillGridFromSet(const GUserText& name, KalAttrSetRecord* record);
  HRESULT SaveGridToSet();
  HRESULT CreateSet(const GUserText& name, KalAttrSetRecord* record);
  void AskSaveSet(const GUserText& name);
  void ClearAttributeControls();
  void ClearGrid();
  void EnableAttributeControls(BOOL on);
  BOOL IsGridModified();
  void RestoreValueFromGrid();
  int FindSetByName(const GUserText& name, KalAttrSetRecord** record);
  HRESULT FillSetCombo(GUserText* firstName, int* count);
  void FreeSets();

  // ---- Handlers -------------------------------------------------------------------
  LRESULT OnSetRecordPtr(WPARAM row, LPARAM column);
  LRESULT OnQuerySiblings(WPARAM code, LPARAM);
  void OnSetEditChange();
  void OnSetSelChange();
  void OnSetKillFocus();
  void OnNameEditChange();
  void OnNameSelChange();
  void OnNameKillFocus();
  void OnTypeSelChange();
  void OnValueChange();
  void OnAddAttribute();
  void OnDeleteAttribute();
  void OnStoreSet();
  void OnDeleteSet();
  void OnCellEdited(long row, long column);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  static constexpr char kSource[] = "services/propspt/attrpage";

  // Opening.
  void GiveGridTheGuiFont();
  void LoadTexts();
  void PrepareGrid();
  IUnknown* FindElement() const;
  static bool Answers(IUnknown* object, REFIID iid);
  HRESULT LoadElementSets();
  void ShowFirstSet();
  HRESULT ReadSet(KalAttrSetRecord* record);
  HRESULT CreateElementSet(const GUserText& name, KalAttrSetRecord** record);
  void ShowTypedSet(const GUserText& typed);
  // Rows.
  void ReadGridIntoSaved(LONG count);
  AttrDef RowDefinition(LONG row) const;
  GUserText CellTypeName(LONG row) const;
  bool IsReadOnlyRow(LONG row) const override;
  // Through the grid's row message, as a click on the row does.
  void ShowRow(LONG row) override;
  HRESULT CheckGridRows(BOOL report);
  LONG FindRow(const GUserText& name);
  void TakeTypedTypeName(LONG row);
  void TakeTypedValue(LONG row);
  // Controls.
  GUserText SetComboText() const;
  GUserText NameComboText() const;
  GUserText TypeComboText() const;
  GUserText ValueEditText() const;
  void ShowValue(const GUserText& value);
  void FocusValueWithText();
  void EnableControl(int id, BOOL on);
  void FocusControl(int id);
  int ShowMessage(UINT textId, UINT captionId, UINT buttons);
  int ShowMessage(UINT textId, const GUserText& text, UINT captionId, UINT buttons);

  bool m_bSuppressValueChange = false;
  bool m_bDirty = false;
  IVexSelectSet* m_pSelectSet = nullptr;
  CKalAttrSetList m_setList;
  IVexPersistManager* m_pDocument = nullptr;  // one reference while the sets are loaded
  GUserText m_strEmptyValue;
  GUserText m_strNewSet;
  GUserText m_strCurrentSet;
  KalAttrSetRecord* m_pCurrentSet = nullptr;
  VexAttrSchema* m_pAttrContext = nullptr;
  std::vector<GUserText> m_savedNames;
  std::vector<GUserText> m_savedTypes;
  std::vector<GUserText> m_savedValues;
  std::vector<DWORD> m_readOnly;
  GUserText m_typeNames[18];

  VexMsgTarget* m_pCommand = nullptr;
  IVexPersistManager* m_pPersistManager = nullptr;
  IUnknown* m_pElement = nullptr;  // one reference while the sets are loaded
  CComboBox m_wndSets;
  CComboBox m_wndNames;
  CComboBox m_wndTypes;
};
