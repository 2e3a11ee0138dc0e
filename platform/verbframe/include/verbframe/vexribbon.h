// A command's value ribbon: a dialog bar built from a dialog template of the command
// module's resource library, whose edit fields hold typed values (lengths in database
// units, angles in radians) each with a lock. Typing a value into a field locks it and
// sends the command VexValueEntered (wParam = field id); releasing a lock sends
// VexValueUnlocked. Buttons of the bar send their commands to the command.
//
// The user's side (the shell's script actions and the tests) goes through TypeInto,
// Unlock and PressButton on the ribbon of the running command (Awake().front()).
//
// A ribbon is a counted object: its creator holds one reference, in an afx::TargetRef
// (afx/targetref.h) that lets go of it with ExternalRelease; the window goes with the last
// reference.
#pragma once

#include <string>
#include <vector>

#include "afx/dialogbar.h"
#include "basekit/units.h"
#include "basekit/usertext.h"
#include "drawcore/command_interfaces.h"

class VexRibbon : public CDialogBar {
  DECLARE_DYNAMIC(VexRibbon)

 public:
  // Builds the bar from template dialogId of resources for command (which receives its
  // messages) in the document's frame. hostBar: the bar it docks in (null: its own).
  // IsBuilt() is FALSE when the template is missing.
  VexRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, CWnd* hostBar);
  ~VexRibbon() override;

  BOOL IsBuilt() const { return m_hWnd != nullptr; }
  UINT DialogId() const { return m_nDialogId; }

  // The unit type of a field that holds a plain number (a factor, a count): typed and shown
  // without a unit, with kNumberDecimals decimals until its control says otherwise.
  static constexpr int kNumber = 100;
  static constexpr int kNumberDecimals = 2;

  // Registers the edit control id as a value field of the unit type (UOM_TYPE_LENGTH,
  // UOM_TYPE_ANGLE, UOM_TYPE_AREA, kNumber); E_INVALIDARG when the template has no such
  // control.
  HRESULT AddEditField(UINT id, int unitType);
  HRESULT AddEditField(UINT id);  // a length field
  // E_INVALIDARG for an id that is no field.
  HRESULT GetDoubleValue(UINT id, double* value) const;
  HRESULT GetLockValue(UINT id, BOOL* locked) const;
  HRESULT SetDoubleValue(UINT id, double value, BOOL focus);
  HRESULT SetDoubleLockValue(UINT id, double value, BOOL locked, BOOL focus);
  // The unit type a field holds and the format it shows its value in (until set: the
  // display format of its type), from the next value shown on. E_INVALIDARG for no field.
  HRESULT SetFieldUnitType(UINT id, int unitType);
  HRESULT SetFieldFormat(UINT id, const tagUomFormat& format);
  // Gives the keyboard focus back to the field that had it last.
  HRESULT SetCurrentFocus();
  UINT FocusField() const { return m_nFocusField; }
  // Moves the focus from the focused control to the next one that takes typing (edit
  // fields and combo boxes, enabled), in the template's order and round to the first;
  // the current field follows. E_FAIL when the ribbon has no such control.
  HRESULT NextFocus();
  // Shown while the command is awake; the flags are the command's (kVexWakeAgain, ...).
  HRESULT WakeUp(LONG flags);
  HRESULT Sleep(LONG flags);
  BOOL IsAwake() const { return m_bAwake; }
  // Characters that, typed into the ribbon, go to the accelerator target as
  // VexRibbonAccelerator (wParam = the character) instead of into the field.
  HRESULT SetAccelerators(int length, const char* characters);
  HRESULT SetCmdForAccelerators(CCmdTarget* target);

  // ---- The user's side ---------------------------------------------------------------------
  // Types text into field id as a user does and presses Enter: a number in the field's
  // display unit or a number with a unit ("25 mm", "90 deg"). The value is locked and the
  // command hears VexValueEntered. Text that is no value of the field's unit type is
  // refused with a beep (E_INVALIDARG) and the field shows its value again.
  HRESULT TypeInto(UINT id, const wchar_t* text);
  // Releases the lock of field id; the command hears VexValueUnlocked.
  HRESULT Unlock(UINT id);
  // Presses the button id: its command goes to the command. E_INVALIDARG when no button.
  HRESULT PressButton(UINT id);
  std::vector<UINT> FieldIds() const;
  std::wstring FieldText(UINT id) const;  // the text the field shows
  int FieldUnitType(UINT id) const;        // 0 for an id that is no field

  // Awake ribbons, the one woken last first.
  static std::vector<VexRibbon*> Awake();
  // The awake ribbon that has field id (the one woken last), else the one that has a
  // control id; null when none.
  static VexRibbon* AwakeWith(UINT id);

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  // A unit combo box of the bar tells of a typed value or a list choice: a field of that id
  // takes the combo's text as its value (a choice as typed, locked), then the command hears it.
  // A scalar combo box tells how many decimals its plain number shows, a unit combo box the
  // unit it shows its value in.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Field {
    UINT id;
    int unitType;
    double value;
    BOOL locked;
    int decimals = kNumberDecimals;  // of a plain number
    int unit = 0;                    // the unit it is shown and typed in; 0 the display unit
    bool ownFormat = false;          // shown in format, else in the display format
    tagUomFormat format{};
  };
  static bool Format(const Field& field, double value, GUserText& text);
  static bool Parse(const Field& field, const wchar_t* text, double* value);
  Field* FindField(UINT id);
  const Field* FindField(UINT id) const;
  void ShowValue(const Field& field);
  LRESULT SendToCommand(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnChildValue(UINT message, UINT id);

  // The window the bar lives in when no host bar is given (a dialog bar is a child window).
  CWnd m_frame;
  IUnknown* m_pDocument;  // not counted: the command that owns the ribbon holds it
  CCmdTarget* m_pCommand;
  CCmdTarget* m_pAcceleratorTarget = nullptr;
  UINT m_nDialogId;
  std::vector<Field> m_fields;
  std::string m_accelerators;
  UINT m_nFocusField = 0;
  bool m_bAwake = false;
  unsigned long m_nWakeOrder = 0;
};
