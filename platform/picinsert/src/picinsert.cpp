// The picture library's exports: the picture dialog, the working-units dialog and the two
// recorded switches.
#include "picinsert/picinsert.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "afx/dlgtemplate.h"
#include "afx/layout.h"
#include "basekit/units.h"
#include "drawcore/picture.h"
#include "drawcore/picture_file.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "win/api.h"
#include "win/host.h"
#include "win/textapi.h"

namespace {

// Puts up two modal dialogs for a caller that passes plain pointers, and records two flag calls as
// events of the current host. Each dialog function refuses null pointers, runs its dialog on the
// stack and fills the out parameters only after OK. The picture dialog writes the file and flags
// straight into the caller's request as it accepts OK, and keeps the picture's size and world-file
// numbers for the function to copy out. The units dialog works on its own copies, so back and
// cancel leave the caller's values as they were.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Everything but y is fixed, so a dialog is a single column of equal controls and the y values
// given by the callers must keep them apart.
resfile::Control Item(int id, const char* kind, const wchar_t* text, int y, std::uint32_t style = 0) {
  return AfxLayoutControl(id, kind, text, 6, y, 200, 12, style);
}

// The six numbers of the world file beside the picture, when there is one.
std::optional<std::array<double, 6>> ReadWorldFile(const std::filesystem::path& picture) {
  // For "placed.png" the candidates are "placed.wld" and "placed.pngw".
  std::filesystem::path wld = picture;
  wld.replace_extension(".wld");
  std::filesystem::path appended = picture;
  appended.replace_extension(picture.extension().string() + "w");
  // The order matters: the appended name is tried only when the ".wld" one is no regular file or
  // does not open.
  for (const auto& candidate : {wld, appended}) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;  // a pipe would never answer
    std::ifstream in(candidate);
    if (!in) continue;
    std::array<double, 6> numbers{};
    // Numbers are split at any whitespace, so one line or six lines read alike, and text after the
    // sixth is ignored. A file with fewer numbers ends the search without a placement; the other
    // name is not tried.
    for (double& n : numbers)
      if (!(in >> n)) return std::nullopt;
    return numbers;
  }
  return std::nullopt;
}

// The picture dialog: the file and the link box.
class InsertImageDialog : public CDialog {
 public:
  explicit InsertImageDialog(OLEUIINSERTOBJECT& request) : CDialog(kInsertImageDialogId), request_(request) {
    // Built once and shared by later dialogs. It is static because m_pTemplate keeps its address
    // after the constructor has returned.
    static const resfile::Dialog layout = AfxLayout(static_cast<int>(kInsertImageDialogId), L"Insert Image", 260, 80,
                                                    {Item(IDC_PI_FILE, "edit", L"", 6),
                                                     Item(IDC_PI_LINK, "checkbox", L"&Link", 22),
                                                     Item(IDOK, "defbutton", L"OK", 40),
                                                     Item(IDCANCEL, "button", L"Cancel", 56)});
    m_pTemplate = &layout;
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Only the link box is preset from the request; the file box starts empty.
    CheckDlgButton(IDC_PI_LINK, request_.dwFlags & IOF_CHECKLINK ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Messages that arrive before the window handle is set bypass the hook. A nonzero answer from
    // the hook swallows the message, so CDialog never sees it.
    if (request_.lpfnHook && m_hWnd && request_.lpfnHook(m_hWnd, message, wParam, lParam)) return 0;
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // Each check returns through Refuse before the flags change, so EndDialog is reached only with a
  // readable picture whose name fits the request's buffer.
  void OnOK() override {
    CString file;
    GetDlgItemText(IDC_PI_FILE, file);
    const std::filesystem::path path(resfile::WideToUtf8Lossy(file.Str()));
    const drawcore::PictureCheck check =
        file.IsEmpty() ? drawcore::PictureCheck{} : drawcore::ReadPictureFile(path).check;
    // Overwritten at each attempt, so a refused file also drops the size found for an earlier one.
    info_ = check.info;
    if (file.IsEmpty() || !info_) return Refuse(file.Str(), check);
    // The length -1 converts the terminating null too, so a buffer of 260 takes at most 259 bytes
    // of name. A result of 0 means it did not fit.
    if (!request_.lpszFile || request_.cchFile == 0 ||
        WideCharToMultiByte(0, 0, file.Str().c_str(), -1, request_.lpszFile, static_cast<int>(request_.cchFile),
                            nullptr, nullptr) <= 0)
      return Refuse(file.Str(), check);
    // Only the create and link bits are touched; other flags of the caller stay set.
    request_.dwFlags = (request_.dwFlags & ~IOF_SELECTCREATENEW) | IOF_SELECTCREATEFROMFILE;
    if (IsDlgButtonChecked(IDC_PI_LINK) == BST_CHECKED) request_.dwFlags |= IOF_CHECKLINK;
    else request_.dwFlags &= ~IOF_CHECKLINK;
    world_ = ReadWorldFile(path);
    EndDialog(IDOK);
  }
  const std::optional<drawcore::PictureInfo>& Picture() const { return info_; }
  const std::optional<std::array<double, 6>>& World() const { return world_; }

 private:
  // The user hears why; the dialog stays open.
  void Refuse(const std::wstring& file, const drawcore::PictureCheck& check) {
    // The reader's own reason comes first; the general sentence covers a check for which it has no
    // text.
    std::wstring text = drawcore::PictureRefusal(check, file);
    if (text.empty()) text = L"\"" + file + L"\" is not a picture that can be inserted.";
    win::MessageBoxWithId(m_hWnd, 0, text.c_str(), L"Insert Image", MB_OK | MB_ICONEXCLAMATION);
  }

  // Refers to the caller's structure, which must outlive the dialog.
  OLEUIINSERTOBJECT& request_;
  std::optional<drawcore::PictureInfo> info_;
  std::optional<std::array<double, 6>> world_;
};

// The working-units dialog.
class WorkingUnitsDialog : public CDialog {
 public:
  WorkingUnitsDialog() : CDialog(kWorkingUnitsDialogId) {
    static const resfile::Dialog layout =
        AfxLayout(static_cast<int>(kWorkingUnitsDialogId), L"Working Units", 220, 120,
                  {Item(IDC_WU_MASTER, "edit", L"", 6), Item(IDC_WU_SUB, "edit", L"", 20),
                   Item(IDC_WU_UNIT, "edit", L"", 34), Item(IDC_WU_ORIGIN_X, "edit", L"", 48),
                   Item(IDC_WU_ORIGIN_Y, "edit", L"", 62), Item(IDOK, "defbutton", L"OK", 80),
                   Item(IDC_WU_BACK, "button", L"&Back", 94), Item(IDCANCEL, "button", L"Cancel", 108)});
    m_pTemplate = &layout;
  }
  // The ids arrays in OnInitDialog and OnOK and the copies in MuSuPuUI rely on this order.
  double values[4] = {};  // master, sub-units, origin x, origin y
  std::wstring unit;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const int ids[4] = {IDC_WU_MASTER, IDC_WU_SUB, IDC_WU_ORIGIN_X, IDC_WU_ORIGIN_Y};
    for (int i = 0; i < 4; ++i) SetDlgItemText(ids[i], Shown(values[i]).c_str());
    SetDlgItemText(IDC_WU_UNIT, unit.c_str());
    return TRUE;
  }
  void OnOK() override {
    const int ids[4] = {IDC_WU_MASTER, IDC_WU_SUB, IDC_WU_ORIGIN_X, IDC_WU_ORIGIN_Y};
    // Parsed into a local array first, so one bad field leaves all of values unchanged.
    double read[4] = {};
    for (int i = 0; i < 4; ++i) {
      CString text;
      GetDlgItemText(ids[i], text);
      if (!ParseNumber(text.Str().c_str(), &read[i])) return;  // stays open
    }
    if (read[0] == 0 || read[1] == 0) return;  // the units divide by both
    std::copy(std::begin(read), std::end(read), values);
    CString text;
    GetDlgItemText(IDC_WU_UNIT, text);
    unit = text.Str();
    EndDialog(IDOK);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Back ends the dialog with its own id, which lets MuSuPuUI tell it from cancel. The fields
    // are not parsed on this way out.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_WU_BACK) {
      EndDialog(IDC_WU_BACK);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  static std::wstring Shown(double value) {
    wchar_t text[64] = {};
    // Twelve significant digits: a third shows as 0.333333333333, and OK without an edit parses
    // that shortened text back.
    std::swprintf(text, 64, L"%.12g", value);
    return text;
  }
};

// The abbreviation a unit code is shown by in the dialog.
std::wstring AbbreviationOf(int code) {
  // Formats a zero length in the unit and keeps what follows the first space, so a text such as "0
  // ft" would give "ft". Text without a space is used whole, and a failed format falls back to
  // metres.
  GUserText shown;
  if (!FormatUnit(UOM_TYPE_LENGTH, 0.0, shown, nullptr, code)) return L"m";
  const std::wstring text = shown.c_str();
  const size_t space = text.find(L' ');
  return space == std::wstring::npos ? text : text.substr(space + 1);
}

void RecordFlag(const wchar_t* which, LONG value) {
  win::Event event;
  event.type = "pictureFlag";
  event.text = which;
  event.answer = static_cast<int>(value);
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

extern "C" VEX_DLLEXPORT int InsertImageUI(OLEUIINSERTOBJECT* request, int* placementFlag, double* transform,
                                           GUserText* prompts, int* originCode, int* width, int* height) {
  // A missing pointer gives the same answer as a cancelled dialog, before any window opens.
  if (!request || !placementFlag || !transform || !prompts || !originCode || !width || !height) return 2;
  InsertImageDialog dialog(*request);
  if (dialog.DoModal() != IDOK || !dialog.Picture()) return 2;
  *width = dialog.Picture()->width;
  *height = dialog.Picture()->height;
  // The whole identity goes in first because a world file replaces just six entries; entries 10
  // and 15 must stay 1.
  std::copy(std::begin(kIdentity), std::end(kIdentity), transform);
  *placementFlag = 0;
  *originCode = 4;
  if (const auto& world = dialog.World()) {
    const auto& w = *world;
    // With 2, 0.5, -0.25, -3, 100, 200 the pixel (10, 20) lands at x = 10*2 - 20*0.25 + 100 = 115
    // and y = 10*0.5 - 20*3 + 200 = 145.
    transform[0] = w[0], transform[1] = w[1], transform[4] = w[2], transform[5] = w[3];
    transform[12] = w[4], transform[13] = w[5];
    *placementFlag = 1;
    *originCode = 0;
  }
  prompts[0] = L"Click to place the picture at full size, or drag a box to fit it in";
  prompts[1] = L"Click to place the picture at its own position";
  return 1;
}

extern "C" VEX_DLLEXPORT int MuSuPuUI(double* master, double* sub, int* unitCode, double* originX, double* originY) {
  if (!master || !sub || !unitCode || !originX || !originY) return 0;
  WorkingUnitsDialog dialog;
  dialog.values[0] = *master, dialog.values[1] = *sub, dialog.values[2] = *originX, dialog.values[3] = *originY;
  dialog.unit = AbbreviationOf(*unitCode);
  const INT_PTR result = dialog.DoModal();
  // Tested before the general case below, which would otherwise report back as cancelled.
  if (result == IDC_WU_BACK) return 2;
  if (result != IDOK) return 0;
  *master = dialog.values[0], *sub = dialog.values[1], *originX = dialog.values[2], *originY = dialog.values[3];
  *unitCode = UnitCodeOfAbbreviation(dialog.unit.c_str());
  return 1;
}

// The object is not used, so a null one is accepted.
extern "C" VEX_DLLEXPORT HRESULT PutScaledFlag(IOleObject* /*object*/, LONG value) {
  RecordFlag(L"scaled", value);
  return S_OK;
}

extern "C" VEX_DLLEXPORT HRESULT PutShiftedFlag(IOleObject* /*object*/, LONG value) {
  RecordFlag(L"shifted", value);
  return S_OK;
}
