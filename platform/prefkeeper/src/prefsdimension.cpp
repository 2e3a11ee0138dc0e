/*
 * Keeps the settings of dimensioning: flags and numbers, tolerance and affix texts, and the axis
 * element. Texts are stored wide and handed out as UTF-8 copies that the caller frees with
 * CoTaskMemFree. The axis element is stored as an object id and looked up again in the active
 * document, and setting it is recorded in that document's open undo group. Two free functions at
 * the end read the group-creation switch and build a registry path.
 */
#include "prefkeeper/prefsdimension.h"

#include <any>
#include <cstdio>
#include <utility>
#include <cstring>
#include <string>

#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/undo_recorder.h"
#include "drawcore/eng.h"
#include "intpref.h"
#include "prefaccess.h"
#include "resfile/utf8.h"
#include "textpref.h"

using prefkeeper::IntPref;
using prefkeeper::TextPref;

namespace {

// Numbered texts run from 1 to this, beside the unnumbered one.
constexpr int kDimensionRememberedTexts = 4;

HRESULT ReadDimensionInt(const wchar_t* name, int* value) { return prefkeeper::ReadInt(IntPref::Dimension(name), value); }
HRESULT WriteDimensionInt(const wchar_t* name, int value) { return prefkeeper::WriteInt(IntPref::Dimension(name), value); }
HRESULT WriteDimensionFlag(const wchar_t* name, int on) { return prefkeeper::WriteFlag(IntPref::Dimension(name), on); }

// L"Prefix" and 2 give L"Prefix2".
std::wstring RememberedName(const wchar_t* name, int index) { return name + std::to_wstring(index); }

// S_FALSE with a null pointer means that nothing is stored, and S_OK comes with a string, possibly
// empty. On failure the pointer is null as well.
HRESULT ReadDimensionText(const std::wstring& name, char** text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  // Stored rather than Read, because the caller has to be able to tell a missing value from an
  // empty one.
  std::optional<std::wstring> stored = TextPref::Dimension(name).Stored();
  if (!stored) return S_FALSE;
  std::string utf8;
  if (!resfile::WideToUtf8(*stored, utf8)) return E_FAIL;
  *text = static_cast<char*>(CoTaskMemAlloc(utf8.size() + 1));
  if (!*text) return E_OUTOFMEMORY;
  std::memcpy(*text, utf8.c_str(), utf8.size() + 1);
  return S_OK;
}

HRESULT WriteDimensionText(const std::wstring& name, const char* text) {
  std::wstring wide;
  // A null text is written as an empty one.
  if (!resfile::Utf8ToWide(text ? text : "", wide)) return E_INVALIDARG;
  return TextPref::Dimension(name).Write(wide);
}

// Index 0 is refused; it is not another way to name the unnumbered text.
bool ValidRememberedIndex(int index) { return index >= 1 && index <= kDimensionRememberedTexts; }

HRESULT ReadRemembered(const wchar_t* name, int index, char** text) {
  // The pointer is cleared before the index is checked, so a bad index also leaves null behind.
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!ValidRememberedIndex(index)) return E_INVALIDARG;
  return ReadDimensionText(RememberedName(name, index), text);
}

HRESULT WriteRemembered(const wchar_t* name, int index, const char* text) {
  if (!ValidRememberedIndex(index)) return E_INVALIDARG;
  return WriteDimensionText(RememberedName(name, index), text);
}

// The active document's persistence manager; null when there is none.
com::Ref<IVexPersistManager> ActiveDocument() {
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexPersistManager> manager;
  // The result of GetActiveDocument is not examined: a manager left empty is the answer "no
  // document", and callers test for that.
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(application.put()))))
    application->GetActiveDocument(IID_IVexPersistManager, reinterpret_cast<void**>(manager.put()));
  return manager;
}

// The axis element and the axis mode as one piece of undoable document state: a stored axis
// element is part of the drawing's step, so undo gives back the axis the drawing had.
class AxisPreferenceState final : public drawcore::UndoableState {
 public:
  std::any SaveState() const override {
    // The element comes first and the axis second. RestoreState casts to exactly this pair type,
    // and any_cast throws if the two no longer agree.
    return std::pair<DWORD, DWORD>{IntPref::Dimension(L"AxisElement").Read(), IntPref::Dimension(L"Axis").Read()};
  }
  void RestoreState(const std::any& state) override {
    const auto& [element, axis] = std::any_cast<const std::pair<DWORD, DWORD>&>(state);
    // Written straight to the preferences instead of through SetAxisElement, which would record
    // another undo step in the middle of an undo.
    IntPref::Dimension(L"AxisElement").Write(element);
    IntPref::Dimension(L"Axis").Write(axis);
  }
};

// Must be called before the preference is written, while the old axis can still be read.
void RecordAxisChange(IVexPersistManager* manager) {
  // The undo recorder is given this object's address, so it has static lifetime. One object serves
  // all documents because it has no data of its own; the values live in the preferences.
  static AxisPreferenceState state;
  drawcore::Document* document = drawcore::Document::From(manager);
  // With no document or no open undo group nothing is recorded, and the preference change is
  // simply not undoable.
  if (document && document->Undo().GroupOpen()) document->Undo().RecordState(&state, nullptr);
}

}  // namespace

// On/off settings are written through the flag helper, while the axis, display type and page keep
// their number. Reading is the same for both.
HRESULT KalPrefsDimension::GetDriving(int* on) const { return ReadDimensionInt(L"Driving", on); }
HRESULT KalPrefsDimension::SetDriving(int on) { return WriteDimensionFlag(L"Driving", on); }
HRESULT KalPrefsDimension::GetJog(int* on) const { return ReadDimensionInt(L"Jog", on); }
HRESULT KalPrefsDimension::SetJog(int on) { return WriteDimensionFlag(L"Jog", on); }
HRESULT KalPrefsDimension::GetHalfFull(int* on) const { return ReadDimensionInt(L"HalfFull", on); }
HRESULT KalPrefsDimension::SetHalfFull(int on) { return WriteDimensionFlag(L"HalfFull", on); }
HRESULT KalPrefsDimension::GetAxis(int* axis) const { return ReadDimensionInt(L"Axis", axis); }
HRESULT KalPrefsDimension::SetAxis(int axis) { return WriteDimensionInt(L"Axis", axis); }
HRESULT KalPrefsDimension::GetDisplayType(int* type) const { return ReadDimensionInt(L"DisplayType", type); }
HRESULT KalPrefsDimension::SetDisplayType(int type) { return WriteDimensionInt(L"DisplayType", type); }
HRESULT KalPrefsDimension::GetParameterPropertyPage(int* page) const {
  return ReadDimensionInt(L"ParameterPropertyPage", page);
}
HRESULT KalPrefsDimension::SetParameterPropertyPage(int page) {
  return WriteDimensionInt(L"ParameterPropertyPage", page);
}

// Tolerances are kept as text and are not checked for being numbers.
HRESULT KalPrefsDimension::GetUpperTolerance(char** text) const { return ReadDimensionText(L"UpperTolerance", text); }
HRESULT KalPrefsDimension::SetUpperTolerance(const char* text) { return WriteDimensionText(L"UpperTolerance", text); }
HRESULT KalPrefsDimension::GetLowerTolerance(char** text) const { return ReadDimensionText(L"LowerTolerance", text); }
HRESULT KalPrefsDimension::SetLowerTolerance(const char* text) { return WriteDimensionText(L"LowerTolerance", text); }
HRESULT KalPrefsDimension::GetToleranceClass(char** text) const { return ReadDimensionText(L"ToleranceClass", text); }
HRESULT KalPrefsDimension::SetToleranceClass(const char* text) { return WriteDimensionText(L"ToleranceClass", text); }

// The call without an index uses the value "Prefix"; the one with an index uses "Prefix1" to
// "Prefix4". These are separate values, and setting one does not move the others. Suffix, superfix
// and subfix follow the same scheme.
HRESULT KalPrefsDimension::GetPrefix(char** text) const { return ReadDimensionText(L"Prefix", text); }
HRESULT KalPrefsDimension::SetPrefix(const char* text) { return WriteDimensionText(L"Prefix", text); }
HRESULT KalPrefsDimension::GetPrefix(char** text, int index) const { return ReadRemembered(L"Prefix", index, text); }
HRESULT KalPrefsDimension::SetPrefix(const char* text, int index) { return WriteRemembered(L"Prefix", index, text); }
HRESULT KalPrefsDimension::GetSuffix(char** text) const { return ReadDimensionText(L"Suffix", text); }
HRESULT KalPrefsDimension::SetSuffix(const char* text) { return WriteDimensionText(L"Suffix", text); }
HRESULT KalPrefsDimension::GetSuffix(char** text, int index) const { return ReadRemembered(L"Suffix", index, text); }
HRESULT KalPrefsDimension::SetSuffix(const char* text, int index) { return WriteRemembered(L"Suffix", index, text); }
HRESULT KalPrefsDimension::GetSuperfix(char** text) const { return ReadDimensionText(L"Superfix", text); }
HRESULT KalPrefsDimension::SetSuperfix(const char* text) { return WriteDimensionText(L"Superfix", text); }
HRESULT KalPrefsDimension::GetSuperfix(char** text, int index) const {
  return ReadRemembered(L"Superfix", index, text);
}
HRESULT KalPrefsDimension::SetSuperfix(const char* text, int index) {
  return WriteRemembered(L"Superfix", index, text);
}
HRESULT KalPrefsDimension::GetSubfix(char** text) const { return ReadDimensionText(L"Subfix", text); }
HRESULT KalPrefsDimension::SetSubfix(const char* text) { return WriteDimensionText(L"Subfix", text); }
HRESULT KalPrefsDimension::GetSubfix(char** text, int index) const { return ReadRemembered(L"Subfix", index, text); }
HRESULT KalPrefsDimension::SetSubfix(const char* text, int index) { return WriteRemembered(L"Subfix", index, text); }

// S_OK comes with an element and S_FALSE with null. By COM convention the caller releases the
// element.
HRESULT KalPrefsDimension::GetAxisElement(IUnknown** element) const {
  if (!element) return E_POINTER;
  *element = nullptr;
  const DWORD id = IntPref::Dimension(L"AxisElement").Read();
  com::Ref<IVexPersistManager> document = ActiveDocument();
  // An id of 0 means that no axis element is chosen, and without an active document an id cannot
  // be resolved.
  if (id == 0 || !document) return S_FALSE;
  // An id the active document cannot resolve is treated as no element, not as an error. The
  // pointer is cleared again so the result below depends on it alone.
  if (FAILED(document->FindObject(static_cast<LONG>(id), IID_IUnknown, reinterpret_cast<void**>(element))))
    *element = nullptr;
  return *element ? S_OK : S_FALSE;
}

// Null clears the setting by writing id 0. All checks on the element come before the undo record
// and the write, so a refused element leaves both untouched.
HRESULT KalPrefsDimension::SetAxisElement(IUnknown* element) {
  LONG id = 0;
  if (element) {
    com::Ref<IVexPersistManager> document;
    if (FAILED(EngGetObjectDocument(element, document.put())) || !document) return E_INVALIDARG;
    // Zero and negative ids are refused, since 0 already means "none" in the store.
    if (FAILED(document->GetObjectId(element, &id, 0)) || id <= 0) return E_INVALIDARG;
  }
  // The temporary reference keeps the active document alive until the call returns.
  RecordAxisChange(ActiveDocument().get());
  return IntPref::Dimension(L"AxisElement").Write(static_cast<DWORD>(id));
}

namespace prefkeeper {

HRESULT ReadDisableGroupCreation(int* disabled) {
  if (!disabled) return E_POINTER;
  // Looks at the stored value alone, so an unset preference reads as 0 whatever default it has.
  // Any nonzero value reads as 1.
  const std::optional<DWORD> stored = IntPref::DisableGroupCreation().Stored();
  *disabled = stored && *stored != 0 ? 1 : 0;
  return S_OK;
}

// The size counts characters including the terminator. A one-letter program id makes a path of 57
// characters, so it needs a buffer of at least 58.
HRESULT FormatDimensionBehaviorPath(const char* programId, char* path, size_t size) {
  if (!programId || !path) return E_POINTER;
  if (size == 0) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  const int written =
      std::snprintf(path, size, "Software\\Norvel\\Applications\\%s\\PrefSets\\DimensionBehavior", programId);
  // snprintf returns the length the full text would have, so a result equal to the size already
  // means that it was cut. The buffer is then emptied to keep a shortened path from being used as
  // a key.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    path[0] = '\0';
    return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  }
  return S_OK;
}

}  // namespace prefkeeper
