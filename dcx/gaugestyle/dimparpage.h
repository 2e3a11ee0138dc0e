// The pattern every page of the dimension parameter sheet follows, and the value exchange
// routines they share. A page edits the sheet's working record; with a mask (the values of
// several dimensions) a field takes part only while all dimensions agree on it ("shown"),
// and a field the user changes becomes shown and marked changed. Refused input is told to
// the user, the field keeps its value and the control shows it again.
#pragma once

#include <map>
#include <span>
#include <string>

#include "afx/dataexchange.h"
#include "control/vexcolorcombobox.h"
#include "control/vexunitedit.h"
#include "dimgather.h"
#include "propspt/kalprpg.h"

class CDimParSheet;

// One entry of a list: the value stored in the record and the string naming it.
struct DimChoice {
  unsigned char value;
  UINT stringId;
};
// A list's value table: a value without entry shows showOtherwise (0: nothing selected),
// an entry without value reads as readOtherwise.
struct DimChoiceTable {
  std::span<const DimChoice> choices;
  UINT showOtherwise;
  unsigned char readOtherwise;
};

class CDimParPage : public CKalPropertyPage {
  DECLARE_DYNAMIC(CDimParPage)

 public:
  explicit CDimParPage(UINT templateId);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // A field still being typed into is taken as if the focus left it.
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  static constexpr int kShortTextMost = 20;

 protected:
  // The page's own lists and controls; a failure leaves the page without exchange.
  virtual HRESULT SetUp() { return S_OK; }
  // Every shown field, in the page's order.
  virtual void Exchange(CDataExchange* dx) = 0;
  // The mask entry a control's change marks; -1 when the control notifies nothing.
  virtual int EntryOfControl(int id) const = 0;
  // A control changed: the common handling; pages add their special cases.
  virtual void OnControlChange(int id) { CommonChange(EntryOfControl(id)); }

  // Marks entry shown and changed (with a mask), the page modified, and reads the controls.
  void CommonChange(int entry);
  bool Shown(int entry) const;
  CDimParSheet* Sheet() const { return m_pSheet; }
  DimensionStyleData& Record() const;

  void AddChoice(int id, UINT stringId);
  void AddChoices(int id, std::initializer_list<UINT> stringIds);
  void ExchangeChoice(CDataExchange* dx, int id, int entry, unsigned char& value, const DimChoiceTable& table);
  template <size_t N>
  void ExchangeShortText(CDataExchange* dx, int id, int entry, char16_t (&text)[N]) {
    ExchangeShortText(dx, id, entry, text, N);
  }
  void ExchangeWholeNumber(CDataExchange* dx, int id, int entry, unsigned char& value);
  void ExchangeNumber(CDataExchange* dx, int id, int entry, double& value);
  void ExchangeCheck(CDataExchange* dx, int id, int entry, unsigned char& value);
  void ExchangeUnit(CDataExchange* dx, VexUnitEdit& control, int entry, double& value);
  void ExchangeColor(CDataExchange* dx, VexColorComboBox& control, int entry, COLORREF& value);
  // A units precision list filled anew for the units: both lists for the units that allow
  // them; else decimals only, and the mode decimal.
  void RefillUnitsPrecision(int id, unsigned char units, unsigned char& mode);
  // A units precision list: read into decimals and alternate, or shown in the given mode.
  void ExchangeUnitsPrecision(CDataExchange* dx, int id, int entry, unsigned char mode, unsigned char& decimals,
                              unsigned char& alternate);
  void Showed(int id);
  // Whether the control still shows what the page wrote into it (the value is then kept
  // exactly rather than read back rounded from its text).
  bool Unchanged(int id) const;
  // Shows value in a unit control; a text left as shown reads back as this exact value.
  void ShowUnit(VexUnitEdit& control, double value);
  // Selects the combo item whose data is stringId (none when no item has it).
  void SelectChoice(int id, UINT stringId);
  // Tells the user that typed input is no number (message 20384) in the application's name.
  void RefuseInput();

  CDimParSheet* m_pSheet = nullptr;
  DimensionMask* m_pMask = nullptr;
  bool m_bReady = false;
  bool m_bExchanging = false;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\dimparpage";
  void ExchangeShortText(CDataExchange* dx, int id, int entry, char16_t* text, size_t capacity);

  std::map<int, std::wstring> m_shown;
  // Return in a unit control: as if the focus left it.
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()
};
