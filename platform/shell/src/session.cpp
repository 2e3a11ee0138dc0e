#include "shell/session.h"

#include "drawcore/mainframe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <malloc.h>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "browserctl/browserctl.h"
#include "cellsheet/gridcontrol.h"
#include "com/locale.h"
#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/sheet.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "resfile/utf8.h"
#include "verbframe/messages.h"
#include "verbframe/vexselectioncontrol.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/kalribbon.h"
#include "verbframe/vexribbon.h"
#include "win/dragdrop_answers.h"
#include "win/menu.h"
#include "win/registry_file.h"
#include "win/user_refusal.h"
#include "shell/script.h"
#include "shell/docwriter.h"
#include "style/style.h"
#include "controlchoice.h"
#include "registration_cache.h"

namespace shell {
namespace {

bool HasModuleExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".dcx" || ext == ".dax" || ext == ".dvx";
}

std::string Narrow(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }
std::wstring Widen(const std::string& text) { return resfile::Utf8ToWideLossy(text); }

std::string GuidText(REFCLSID clsid) {
  wchar_t buffer[40] = {};
  StringFromGUID2(clsid, buffer, 40);
  return Narrow(buffer);
}

// Why a file could not be looked at, in words.
std::string FileErrorReason(const std::error_code& ec) {
  if (ec == std::errc::too_many_symbolic_link_levels) return "a link loop";
  return ec.message();
}

void ReportModuleSkipped(const std::string& text) { HRerr(E_FAIL, Widen(text).c_str(), __FILE__, __LINE__); }

// The module files of folder in name order. What is no regular file is skipped: a dangling
// link, a pipe or a folder silently; a link loop or an entry that cannot be looked at with an
// error naming it, and then complete is cleared. A folder that cannot be read is reported.
std::vector<std::filesystem::path> ModuleFiles(const std::filesystem::path& folder, bool& complete) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  if (ec && !folder.empty() && ec != std::errc::no_such_file_or_directory) {
    ReportModuleSkipped("the modules folder " + folder.string() + " cannot be read (" + FileErrorReason(ec) +
                        "): no module is registered");
    complete = false;
  }
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const fs::path& path = entries->path();
    if (!HasModuleExtension(path)) continue;
    std::error_code fileError;
    if (entries->is_regular_file(fileError)) {
      files.push_back(path);
    } else if (fileError && fileError != std::errc::no_such_file_or_directory) {  // not a dangling link
      ReportModuleSkipped("module skipped: " + path.filename().string() + " (" + FileErrorReason(fileError) + ")");
      complete = false;
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Why the registry refused a change, in words.
std::string RegistryRefusal(LONG status) {
  if (status == ERROR_BADKEY)
    return "the key lies more than " + std::to_string(win::kRegistryMaxKeyDepth) + " levels below its root";
  if (status == ERROR_ACCESS_DENIED) return "access denied";
  return "error " + std::to_string(status);
}

// A plain server's registration made again by what it wrote into the registry.
void RepeatRegistration(const RegistrationCache::PlainServer& server) {
  if (LONG status = win::RepeatRegistryWrites(*server.writes); status != ERROR_SUCCESS)
    HRerr(HRESULT_FROM_WIN32(status), Widen("module did not register: " + server.file.filename().string()).c_str(),
          __FILE__, __LINE__);
}

// How the registry enters a class: its module file, its program id and the class that program
// id names (a class registered later under the same program id takes it).
struct ClassEntry {
  std::optional<std::wstring> moduleFile, progId, progIdClass;
  bool operator==(const ClassEntry&) const = default;
};

std::optional<std::wstring> ClassesValue(const std::wstring& path) {
  wchar_t text[512] = {};
  LONG size = sizeof text;
  if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), text, &size) != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(text);
}

ClassEntry EntryOf(const std::wstring& classKey) {
  ClassEntry entry{ClassesValue(classKey + L"\\InprocServer32"), ClassesValue(classKey + L"\\ProgID"), std::nullopt};
  if (entry.progId && !entry.progId->empty()) entry.progIdClass = ClassesValue(*entry.progId + L"\\CLSID");
  return entry;
}

std::wstring ClassKeyOf(REFCLSID clsid) {
  wchar_t id[40] = {};
  StringFromGUID2(clsid, id, 40);
  return std::wstring(L"CLSID\\") + id;
}

// Every class the registry enters now, by its key below HKEY_CLASSES_ROOT.
std::map<std::wstring, ClassEntry> ClassEntries() {
  std::map<std::wstring, ClassEntry> entries;
  HKEY classes = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return entries;
  wchar_t name[64];
  DWORD length = 64;
  for (DWORD i = 0; RegEnumKeyEx(classes, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_NO_MORE_ITEMS;
       ++i, length = 64)
    if (length < 64) entries.emplace(std::wstring(L"CLSID\\") + name, ClassEntry{});
  RegCloseKey(classes);
  for (auto& [key, entry] : entries) entry = EntryOf(key);
  return entries;
}

Session* g_viewOwner = nullptr;
constexpr LCID kSessionStartLocale = 1033;  // a session starts in the English user locale  // the session whose view window is recorded

}  // namespace

namespace {

// A user's action allocates and frees its working memory (handles, display lists, solver
// tables) and the next action does the same again. By default the C library hands large
// freed blocks back to the system at once, so that every action writes megabytes of fresh
// pages, each a page fault, again: an interactive process keeps what it frees instead,
// serving blocks up to 32 MB from its heap and keeping up to 128 MB of it free.
void KeepFreedMemoryForTheNextAction() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
  });
}

}  // namespace

Session::Session(const SessionOptions& options) : options_(options) {
  KeepFreedMemoryForTheNextAction();
  win::Host::Reset({options.registryFolder, options.modulesFolder, options.programPath});
  win::ClearDragDropAnswers();
  win::ClearMenuAnswers();
  com::SetUserDefaultLCID(kSessionStartLocale);
  SetUomSettings(UomSettings{});  // a session starts in the default display units
  cellsheet::RegisterGridControl();
  browserctl::RegisterBrowserControl();
  drawcore::Application::Reset();
  OpenDocument();
}

Session::~Session() {
  CloseVariableTable();
  drawcore::CommandManager::Uninstall();
  if (documentView_) {
    documentView_->Close();
    documentView_->Release();
  }
  if (g_viewOwner == this) g_viewOwner = nullptr;
  drawcore::Application::Reset();
  CoFreeUnusedLibraries();
}

// A class counts as changed when the registry entered it otherwise before: registering a
// folder again over the same registry changes nothing, though a program id that two classes
// share is written for each in turn.
const std::vector<RegisteredClass>& Session::RegisterModules() {
  const std::map<std::wstring, ClassEntry> before = ClassEntries();
  RegisterFolder();
  for (RegisteredClass& c : registered_) {
    const std::wstring key = ClassKeyOf(c.clsid);
    const auto found = before.find(key);
    c.changed = found == before.end() || !(found->second == EntryOf(key));
  }
  return registered_;
}

void Session::RegisterFolder() {
  registered_.clear();
  RegistrationCache& cache = RegistrationCache::Instance();
  const std::string stamp = RegistrationCache::FolderStamp(options_.modulesFolder);
  win::RegistryBatch batch;  // one registry write for the whole registration
  if (auto kept = cache.Find(options_.modulesFolder, stamp)) {
    registered_ = std::move(kept->classes);
    for (const RegisteredClass& c : registered_) com::RegisterServer(c.clsid, c.progId, c.moduleFile);
    for (const auto& server : kept->plainServers) {
      if (server.writes) RepeatRegistration(server);
      else LoadAndRegister(server.file);
    }
    return;
  }
  bool everyModuleLoaded = true;
  std::vector<std::filesystem::path> files = ModuleFiles(options_.modulesFolder, everyModuleLoaded);
  RegistrationCache::Registration found;
  for (const auto& file : files) {
    bool plain = false;
    const size_t events = Events().Events().size();
    win::RegistryRecording recording;
    if (!LoadAndRegister(file, &plain)) everyModuleLoaded = false;
    std::optional<std::vector<win::RegistryWrite>> writes = recording.Finish();
    if (Events().Events().size() != events) writes.reset();  // what it told is told again
    if (plain) found.plainServers.push_back({file, std::move(writes)});
  }
  found.classes = registered_;
  if (everyModuleLoaded) cache.Keep(options_.modulesFolder, stamp, std::move(found));
}

// Loads one module, enters its classes and unloads it again; false when it refused to load.
bool Session::LoadAndRegister(const std::filesystem::path& file, bool* plainServer) {
  HMODULE module = LoadLibrary(file.wstring().c_str());
  if (!module) {
    std::string why = win::LastLoadError();
    std::string text = "module refused to load: " + file.filename().string() + (why.empty() ? "" : " (" + why + ")");
    HRerr(E_FAIL, Widen(text).c_str(), __FILE__, __LINE__);
    return false;
  }
  const auto factories = AfxGetModuleFactories(module);
  for (const auto& factory : factories) {
    com::RegisterServer(factory.clsid, factory.progId, file.filename().wstring());
    const RegisteredClass entry{factory.clsid, factory.progId, file.filename().wstring(), false};
    const bool known = std::any_of(registered_.begin(), registered_.end(), [&](const RegisteredClass& c) {
      return c.clsid == entry.clsid && c.moduleFile == entry.moduleFile;
    });
    if (!known) registered_.push_back(entry);
  }
  // A module that registers more than its factories (a type library's keys) does so itself,
  // in every session.
  const bool registersItself = GetProcAddress(module, "DllRegisterServer") != nullptr;
  if (factories.empty() || registersItself) RegisterPlainServer(module, file);
  if (plainServer) *plainServer = factories.empty() || registersItself;
  FreeLibrary(module);
  return true;
}

// A plain COM server (no class library application) enters its classes itself.
void Session::RegisterPlainServer(HMODULE module, const std::filesystem::path& file) {
  using RegisterServerProc = HRESULT (*)();
  auto registerServer =
      reinterpret_cast<RegisterServerProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllRegisterServer")));
  if (!registerServer) return;
  if (HRESULT hr = registerServer(); FAILED(hr))
    HRerr(hr, Widen("module did not register: " + file.filename().string()).c_str(), __FILE__, __LINE__);
}

bool Session::ResolveClass(const std::string& name, CLSID* clsid, std::string* error) const {
  std::wstring wide = Widen(name);
  if (!name.empty() && name.front() == '{') {
    if (SUCCEEDED(CLSIDFromString(wide.c_str(), clsid))) return true;
    *error = "'" + ShownWord(name) + "' is not a class id";
    return false;
  }
  std::vector<const RegisteredClass*> matches;
  for (const auto& c : registered_)
    if (c.progId == wide) matches.push_back(&c);
  if (matches.size() > 1) {
    *error = "program id '";
    *error += ShownWord(name);
    *error += "' is shared by";
    for (const auto* m : matches) {
      *error += ' ';
      *error += GuidText(m->clsid);
      *error += " (";
      *error += Narrow(m->moduleFile);
      *error += ')';
    }
    *error += "; start one of them by class id";
    return false;
  }
  if (matches.size() == 1) {
    *clsid = matches.front()->clsid;
    return true;
  }
  if (SUCCEEDED(CLSIDFromProgID(wide.c_str(), clsid))) return true;
  *error = "no class is registered as '" + ShownWord(name) + "'";
  return false;
}

bool Session::Start(const std::string& name, const std::string& argument, std::string* error) {
  CLSID clsid{};
  if (!ResolveClass(name, &clsid, error)) return false;
  HRESULT hr = commands_->StartCommand(nullptr, &clsid, Widen(argument).c_str(), 0);
  // What the command posted itself at wake-up is delivered before the next action, as after
  // every pointer and key action.
  Pump();
  if (SUCCEEDED(hr)) return true;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  *error = "could not start '" + ShownWord(name) + "' (" + code + ")";
  return false;
}

bool Session::AskCommandActive(const std::string& name, const std::string& argument, std::string* error) {
  CLSID clsid{};
  if (!ResolveClass(name, &clsid, error)) return false;
  win::Event event;
  event.type = "commandActive";
  event.text = Widen(name);
  event.caption = Widen(GuidText(clsid));
  event.answer = static_cast<int>(commands_->CommandState(clsid, Widen(argument).c_str()));
  Events().Append(std::move(event));
  return true;
}

bool Session::SetIdle(const std::string& name, std::string* error) {
  CLSID clsid = GUID_NULL;
  if (!name.empty() && !ResolveClass(name, &clsid, error)) return false;
  HRESULT hr = commands_->SetIdleCommand(clsid);
  Pump();
  if (SUCCEEDED(hr)) return true;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  *error = "could not make '" + ShownWord(name) + "' the idle command (" + code + ")";
  return false;
}

void Session::StopActiveCommand() { commands_->StopCommand(); }

IUnknown* Session::ActiveCommand() const { return commands_->ActiveCommand(); }

std::string Session::ActiveCommandName() const { return Narrow(commands_->ActiveProgramId()); }

namespace {
std::string OnlySteps(size_t count, const char* what) {
  return count == 1 ? std::string("there is only 1 step to ") + what
                    : "there are only " + std::to_string(count) + " steps to " + what;
}
}  // namespace

bool Session::Undo(int count, std::string* error) {
  StopActiveCommand();
  if (SUCCEEDED(document_->Undo().Undo(count))) return true;
  *error = OnlySteps(document_->Undo().UndoSteps().size(), "undo");
  return false;
}

bool Session::Redo(int count, std::string* error) {
  StopActiveCommand();
  if (SUCCEEDED(document_->Undo().Redo(count))) return true;
  *error = OnlySteps(document_->Undo().RedoSteps().size(), "redo");
  return false;
}

void Session::OpenDocument() {
  document_ = drawcore::Application::Get().NewDocument(L"Draft1");
  style::AttachLibrarian(document_);
  commands_ = drawcore::CommandManager::Install();
  MakeView();
}

void Session::MakeView() {
  documentView_ = drawcore::View::Create(document_, view_.width, view_.height, view_.scale, view_.x0, view_.y0);
  viewWindow_ = documentView_->Window();
  // A recorder in front of the view's own procedure keeps the input it receives.
  g_viewOwner = this;
  viewProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(viewWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Session::RecordingProc)));
}

LRESULT CALLBACK Session::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool input = (message >= WM_KEYDOWN && message <= 0x0109) || message == WM_TIMER ||
               (message >= WM_MOUSEMOVE && message <= 0x020E);
  Session* owner = g_viewOwner && hwnd == g_viewOwner->viewWindow_ ? g_viewOwner : nullptr;
  if (input && owner) {
    MSG msg{hwnd, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&msg.pt);
    std::vector<MSG>& kept = owner->viewMessages_;
    if (kept.size() >= 2 * kViewMessagesKept) kept.erase(kept.begin(), kept.end() - kViewMessagesKept);
    kept.push_back(msg);
  }
  return owner ? CallWindowProc(owner->viewProc_, hwnd, message, wParam, lParam)
               : DefWindowProc(hwnd, message, wParam, lParam);
}

void Session::SetView(const ViewGeometry& view) {
  view_ = view;
  documentView_->Resize(view.width, view.height);
  documentView_->Transform().SetScale(view.scale);
  documentView_->Transform().SetOrigin(view.x0, view.y0);
}

ViewGeometry Session::View() const {
  if (!documentView_) return view_;
  const drawcore::ViewTransform& shown = documentView_->Transform();
  return ViewGeometry{shown.Width(), shown.Height(), shown.Scale(), shown.OriginX(), shown.OriginY()};
}

POINT Session::ToDevice(double x, double y) const { return documentView_->Transform().ModelToDevice(x, y); }

bool Session::FitsWindowMessages(double x, double y) const {
  constexpr LONG kLow = -32768, kHigh = 32767;
  POINT p = ToDevice(x, y);
  return p.x >= kLow && p.x <= kHigh && p.y >= kLow && p.y <= kHigh;
}

void Session::SetSheetScale(double paperPerModel) { Document()->RootSheet()->SetScale(paperPerModel); }

bool Session::AddSheet(const std::wstring& name, bool background, std::string* error) {
  HRESULT hr = Document()->AddSheet(name, background);
  if (SUCCEEDED(hr)) return true;
  *error = hr == TYPE_E_NAMECONFLICT ? "a sheet is named '" + resfile::WideToUtf8Lossy(name) + "' already"
                                     : "no sheet can be named '" + resfile::WideToUtf8Lossy(name) + "'";
  return false;
}

bool Session::ShowSheet(const std::wstring& name, std::string* error) {
  drawcore::Sheet* sheet = Document()->FindSheet(name);
  if (!sheet) {
    *error = "no sheet is named '" + resfile::WideToUtf8Lossy(name) + "'";
    return false;
  }
  return SUCCEEDED(DocumentView()->SetContainer(sheet->Identity())) || (*error = "the view cannot show the sheet", false);
}

bool Session::SetLinkRefusalMessage(const std::string& value, std::string* error) {
  if (value != "0" && value != "1") {
    *error = "'" + value + "' is not a value of preference 'LinkRefusalMessage' (0 or 1)";
    return false;
  }
  drawcore::Application::Get().SetLinkRefusalMessage(value == "1");
  return true;
}

bool Session::SetLengthUnit(const std::string& unit, std::string* error) {
  static const std::pair<const char*, int> kUnits[] = {{"m", UOM_METRE},   {"mm", UOM_MILLIMETRE}, {"cm", UOM_CENTIMETRE},
                                                       {"km", UOM_KILOMETRE}, {"in", UOM_INCH},     {"ft", UOM_FOOT},
                                                       {"yd", UOM_YARD},    {"mi", UOM_MILE}};
  auto found = std::find_if(std::begin(kUnits), std::end(kUnits), [&](const auto& u) { return unit == u.first; });
  if (found == std::end(kUnits)) {
    *error = "'" + unit + "' is no length unit (m, mm, cm, km, in, ft, yd, mi)";
    return false;
  }
  UomSettings settings = GetUomSettings();
  settings.length.unit = found->second;
  SetUomSettings(settings);
  commands_->TellPermanentCommands(nullptr, nullptr, drawcore::CommandManager::kUnitsChanged, 0, 0);
  Pump();
  return true;
}

void Session::SetScreen(int width, int height) {
  win::Host::Current().Input().screenWidth = width;
  win::Host::Current().Input().screenHeight = height;
}

namespace {
// A key and, for Shift, Ctrl and Alt, its left-hand twin.
void SetKeyState(int virtualKey, bool down) {
  auto& keys = win::Host::Current().Input().keyDown;
  keys[virtualKey] = down;
  if (virtualKey == VK_SHIFT) keys[VK_LSHIFT] = down;
  if (virtualKey == VK_CONTROL) keys[VK_LCONTROL] = down;
  if (virtualKey == VK_MENU) keys[VK_LMENU] = down;
}
bool KeyIsDown(int virtualKey) { return win::Host::Current().Input().keyDown[virtualKey]; }
}  // namespace

WPARAM Session::MouseFlags(WPARAM buttons) const {
  WPARAM flags = buttons;
  if (KeyIsDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (KeyIsDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void Session::HoldModifiers(int modifiers, bool down) {
  for (auto [bit, key] : {std::pair{kShift, VK_SHIFT}, std::pair{kCtrl, VK_CONTROL}, std::pair{kAlt, VK_MENU}})
    if ((modifiers & bit) && !held_[key]) SetKeyState(key, down);
}

void Session::Send(UINT message, POINT device, WPARAM buttons) {
  POINT screen = device;
  ClientToScreen(viewWindow_, &screen);
  win::Host::Current().Input().cursor = screen;
  PostMessage(viewWindow_, message, MouseFlags(buttons), MAKELPARAM(device.x, device.y));
  Pump();
}

void Session::MoveTo(POINT device, WPARAM buttons) {
  if (pointerKnown_ && pointer_.x == device.x && pointer_.y == device.y) return;
  pointer_ = device;
  pointerKnown_ = true;
  Send(WM_MOUSEMOVE, device, buttons);
}

namespace {
WPARAM HeldButtons() {
  const auto& keys = win::Host::Current().Input().keyDown;
  return (keys[VK_LBUTTON] ? MK_LBUTTON : 0) | (keys[VK_RBUTTON] ? MK_RBUTTON : 0);
}
}  // namespace

void Session::StepButton(const ButtonStep& step, POINT device) {
  win::Host::Current().Input().keyDown[step.virtualKey] = step.down;
  Send(step.message, device, HeldButtons());
}

void Session::PointerGesture(double x, double y, int modifiers, std::initializer_list<ButtonStep> steps) {
  HoldModifiers(modifiers, true);
  POINT p = ToDevice(x, y);
  MoveTo(p, HeldButtons());
  for (const ButtonStep& step : steps) StepButton(step, p);
  HoldModifiers(modifiers, false);
}

void Session::Move(double x, double y, int modifiers) {
  pointerKnown_ = false;  // an explicit move always reaches the view
  PointerGesture(x, y, modifiers, {});
}

void Session::Press(double x, double y, int modifiers) { PointerGesture(x, y, modifiers, {kLeftDown}); }

void Session::Release(double x, double y, int modifiers) { PointerGesture(x, y, modifiers, {kLeftUp}); }

void Session::Click(double x, double y, int modifiers) { PointerGesture(x, y, modifiers, {kLeftDown, kLeftUp}); }

void Session::RightClick(double x, double y, int modifiers) {
  PointerGesture(x, y, modifiers, {kRightDown, kRightUp});
}

void Session::DoubleClick(double x, double y, int modifiers) {
  PointerGesture(x, y, modifiers, {kLeftDown, kLeftUp, kLeftDownAgain, kLeftUp});
}

void Session::Drag(double x1, double y1, double x2, double y2, int steps, int modifiers) {
  HoldModifiers(modifiers, true);
  POINT start = ToDevice(x1, y1);
  MoveTo(start, HeldButtons());
  StepButton(kLeftDown, start);
  steps = std::max(steps, 1);
  for (long long i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    MoveTo(ToDevice(x1 + t * (x2 - x1), y1 + t * (y2 - y1)), HeldButtons());
  }
  StepButton(kLeftUp, ToDevice(x2, y2));
  HoldModifiers(modifiers, false);
}

namespace {

// The keyboard's scan code of a key (set 1, as a standard keyboard sends it); 0 for keys
// without one here.
unsigned KeyScanCode(int virtualKey) {
  static constexpr char kLetters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<unsigned>(kLetters[virtualKey - 'A']);
  if (virtualKey >= '1' && virtualKey <= '9') return static_cast<unsigned>(virtualKey - '1' + 0x02);
  if (virtualKey >= VK_F1 && virtualKey <= VK_F10) return static_cast<unsigned>(virtualKey - VK_F1 + 0x3B);
  switch (virtualKey) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return 0;
  }
}

// A key message's parameter: repeat count 1, the scan code in bits 16-23, bit 24 for the keys
// of the separate cursor block, bit 29 with Alt down, bits 30 and 31 for a key going up.
LPARAM KeyMessageParam(int virtualKey, bool down, bool alt) {
  const bool cursorBlock = (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT ||
                           virtualKey == VK_DELETE;
  std::uint32_t param = 1u | (KeyScanCode(virtualKey) << 16) | (cursorBlock ? 1u << 24 : 0u) | (alt ? 1u << 29 : 0u);
  if (!down) param |= 0xC0000000u;
  return static_cast<LPARAM>(param);
}

}  // namespace

// Down: the key-down message and, for a character key without Ctrl, its character; up:
// the key-up message. With Alt down they are the system messages.
void Session::PostKey(int virtualKey, bool down) {
  const bool alt = KeyIsDown(VK_MENU) || virtualKey == VK_MENU;
  SetKeyState(virtualKey, down);
  if (!down) {
    PostMessage(viewWindow_, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, KeyMessageParam(virtualKey, false, alt));
    Pump();
    return;
  }
  PostMessage(viewWindow_, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, KeyMessageParam(virtualKey, true, alt));
  wchar_t character = 0;
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE) character = static_cast<wchar_t>(virtualKey);
  if (virtualKey >= 'A' && virtualKey <= 'Z') character = static_cast<wchar_t>(KeyIsDown(VK_SHIFT) ? virtualKey : virtualKey + 32);
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_TAB || virtualKey == VK_BACK)
    character = static_cast<wchar_t>(virtualKey);
  if (character && !KeyIsDown(VK_CONTROL))
    PostMessage(viewWindow_, alt ? WM_SYSCHAR : WM_CHAR, character, KeyMessageParam(virtualKey, true, alt));
  Pump();
}

void Session::Key(int virtualKey, int modifiers) {
  HoldModifiers(modifiers, true);
  PostKey(virtualKey, true);
  PostKey(virtualKey, false);
  HoldModifiers(modifiers, false);
}

void Session::Chars(const std::wstring& text) {
  for (wchar_t c : text) {
    int key = 0;
    if (std::iswalpha(c) && c < 128) key = std::towupper(c);
    if ((c >= L'0' && c <= L'9') || c == L' ') key = c;
    if (key) PostMessage(viewWindow_, WM_KEYDOWN, key, KeyMessageParam(key, true, false));
    PostMessage(viewWindow_, WM_CHAR, c, key ? KeyMessageParam(key, true, false) : 1);
    if (key) PostMessage(viewWindow_, WM_KEYUP, key, KeyMessageParam(key, false, false));
    Pump();
  }
}

void Session::KeyDown(int virtualKey) {
  PostKey(virtualKey, true);
  held_[virtualKey] = true;
}

void Session::KeyUp(int virtualKey) {
  held_[virtualKey] = false;
  PostKey(virtualKey, false);
}

void Session::Wait(DWORD milliseconds) {
  win::Host::Current().Advance(milliseconds);
  Pump();
}

namespace {

// A key goes first to the window that holds the keyboard focus when that is not the view
// (a ribbon's field, a dialog's control): it and each window it lies in, inner first, may
// take the key in PreTranslateMessage. A key no window takes goes on to the view. The
// character of a key-down that was taken is not typed.
bool FocusedWindowTakesKey(const MSG& msg, HWND view) {
  static LPARAM takenKeyDown = -1;
  if (msg.message < WM_KEYDOWN || msg.message > WM_SYSCHAR || msg.hwnd != view) return false;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (character && takenKeyDown == msg.lParam) {
    takenKeyDown = -1;
    return true;
  }
  takenKeyDown = -1;
  HWND focus = GetFocus();
  if (!focus || focus == view) return false;
  MSG routed = msg;
  routed.hwnd = focus;
  for (HWND window = focus; window;) {
    HWND parent = GetParent(window);
    CWnd* permanent = CWnd::FromHandlePermanent(window);
    if (permanent && permanent->PreTranslateMessage(&routed)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) takenKeyDown = msg.lParam;
      return true;
    }
    window = parent;
  }
  return false;
}

}  // namespace

void Session::Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!FocusedWindowTakesKey(msg, viewWindow_)) DispatchMessage(&msg);
  // The queue is empty: the engine's idle time, which the running command uses to show
  // live values.
  if (commands_) {
    if (IVexCommand* command = commands_->ActiveCommand()) {
      LONG more = 0;
      command->OnIdle(&more);
    }
  }
  // And the frame's idle update: its bars enable their controls.
  drawcore::IdleUpdateMainFrameBars();
}

namespace {
VexRibbon* RibbonWith(int id, std::string* error) {
  VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
  if (!ribbon) *error = "no ribbon of the running command has a control " + std::to_string(id);
  return ribbon;
}

// The awake ribbon whose value field id is, else null with a message naming the control.
VexRibbon* RibbonWithField(int id, const char* refused, std::string* error) {
  VexRibbon* ribbon = RibbonWith(id, error);
  if (!ribbon) return nullptr;
  std::vector<UINT> fields = ribbon->FieldIds();
  if (std::find(fields.begin(), fields.end(), static_cast<UINT>(id)) != fields.end()) return ribbon;
  *error = "control " + std::to_string(id) + " is no value field: it " + refused;
  return nullptr;
}

// The window class of a control of a window in capitals; empty when there is none.
std::wstring ControlKind(HWND holder, int id) {
  HWND control = holder ? ::GetDlgItem(holder, id) : nullptr;
  wchar_t name[32] = {};
  if (!control || GetClassName(control, name, 32) <= 0) return L"";
  std::wstring kind(name);
  std::transform(kind.begin(), kind.end(), kind.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
  return kind;
}

// A visible window owned by another (a command's modeless dialog) that has control id.
HWND OpenDialogWith(int id, HWND view) {
  HWND top = view;
  while (top && ::GetParent(top)) top = ::GetParent(top);
  for (HWND window = top ? ::GetWindow(top, GW_HWNDFIRST) : nullptr; window; window = ::GetWindow(window, GW_HWNDNEXT))
    if (::GetWindow(window, GW_OWNER) && ::IsWindowVisible(window) && ::GetDlgItem(window, id)) return window;
  return nullptr;
}

// The window that holds control id for the user: an awake ribbon of the running command,
// else a modeless dialog the command shows (a visible window owned by another); null with a
// message when there is none.
HWND ControlHolder(int id, HWND view, std::string* error) {
  if (VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id))) return ribbon->GetSafeHwnd();
  if (KalRibbon* ribbon = KalRibbon::AwakeWith(static_cast<UINT>(id))) return ribbon->GetSafeHwnd();
  if (HWND dialog = OpenDialogWith(id, view)) return dialog;
  *error = "no ribbon or open dialog of the running command has a control " + std::to_string(id);
  return nullptr;
}

// Whether the user can work control id of holder: it and the windows it lies in, up to the
// holder, are enabled; else false with a message saying what the user cannot do.
bool Usable(HWND holder, int id, const char* gesture, std::string* error) {
  for (HWND window = ::GetDlgItem(holder, id); window; window = ::GetParent(window)) {
    if (!::IsWindowEnabled(window)) {
      *error = "control " + std::to_string(id) + " is disabled: a user cannot " + gesture + " it";
      return false;
    }
    if (window == holder) break;
  }
  return true;
}

// A click on a control is heard by the windows holding it, as the system tells them of a
// button going down in a child (WM_PARENTNOTIFY, the point in each one's client area).
void TellHoldersOfClick(HWND holder, int id) {
  HWND control = holder ? ::GetDlgItem(holder, id) : nullptr;
  if (!control) return;
  RECT place{};
  ::GetWindowRect(control, &place);
  for (HWND parent = ::GetParent(control); parent; parent = ::GetParent(parent)) {
    POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ::ScreenToClient(parent, &at);
    ::SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(at.x, at.y));
  }
}

// The index of entry ("#N" or a text) in a list control; -1 when it has none.
int EntryIndex(HWND list, bool combo, const std::string& entry) {
  const auto count = static_cast<int>(SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  int index = -1;
  if (entry.size() > 1 && entry[0] == '#' && std::all_of(entry.begin() + 1, entry.end(), ::isdigit)) {
    auto [end, ec] = std::from_chars(entry.data() + 1, entry.data() + entry.size(), index);
    if (ec != std::errc()) return -1;  // beyond any list's entries
  } else {
    std::wstring text = Widen(entry);
    index = static_cast<int>(SendMessage(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                         static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  }
  return index >= 0 && index < count ? index : -1;
}
}  // namespace

bool Session::TypeIntoRibbon(int field, const std::string& text, std::string* error) {
  VexRibbon* ribbon = RibbonWithField(field, "cannot take typed text", error);
  if (!ribbon || !Usable(ribbon->GetSafeHwnd(), field, "type into", error)) return false;
  TellHoldersOfClick(ribbon->GetSafeHwnd(), field);
  const HRESULT typed = ribbon->TypeInto(static_cast<UINT>(field), Widen(text).c_str());
  Pump();
  if (typed != E_INVALIDARG) return true;
  *error = "field " + std::to_string(field) + " does not take '" + ShownWord(text) +
           "': it is no value of the field (a beep, and the field shows its old text)";
  return false;
}

bool Session::UnlockRibbonField(int field, std::string* error) {
  VexRibbon* ribbon = RibbonWithField(field, "has no lock", error);
  if (!ribbon) return false;
  ribbon->Unlock(static_cast<UINT>(field));
  Pump();
  return true;
}

bool Session::Pick(int entry, std::string* error) {
  VexSelectionControl* list = VexSelectionControl::Current();
  if (!list) {
    *error = "no pick list is open";
    return false;
  }
  if (entry > list->Count()) {
    *error = "the pick list has " + std::to_string(list->Count()) + " entries";
    return false;
  }
  const UINT keys = static_cast<UINT>(MouseFlags(0));
  list->PointAt(entry - 1);
  Pump();
  if ((list = VexSelectionControl::Current())) list->Click(entry - 1, keys);
  Pump();
  return true;
}

bool Session::PressRibbonButton(int button, std::string* error) {
  HWND holder = ControlHolder(button, viewWindow_, error);
  if (!holder) return false;
  if (ControlKind(holder, button) != L"BUTTON") {
    *error = "control " + std::to_string(button) + " is no button: it cannot be pressed";
    return false;
  }
  if (!Usable(holder, button, "press", error)) return false;
  TellHoldersOfClick(holder, button);
  if (VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(button)); ribbon && ribbon->GetSafeHwnd() == holder)
    ribbon->PressButton(static_cast<UINT>(button));
  else
    SendMessage(::GetDlgItem(holder, button), BM_CLICK, 0, 0);
  Pump();
  return true;
}

bool ChooseInControl(HWND holder, int id, const std::string& entry, std::string* error) {
  const std::wstring kind = ControlKind(holder, id);
  HWND list = kind.empty() ? nullptr : ::GetDlgItem(holder, id);
  const bool combo = kind == L"COMBOBOX";
  const int index = list && kind != L"BUTTON" && kind != L"EDIT" ? EntryIndex(list, combo, entry) : -1;
  if (index < 0) {
    *error = "control " + std::to_string(id) + " has no entry " + entry + " to choose";
    return false;
  }
  if (!Usable(holder, id, "choose in", error)) return false;
  if (combo || kind == L"LISTBOX") {
    SendMessage(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(holder, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  } else {
    SendMessage(list, VexChooseEntry, static_cast<WPARAM>(index), 0);
  }
  return true;
}

bool Session::ChooseInRibbon(int id, const std::string& entry, std::string* error) {
  HWND holder = ControlHolder(id, viewWindow_, error);
  if (!holder || !ChooseInControl(holder, id, entry, error)) return false;
  Pump();
  return true;
}

bool Session::EditRibbonCombo(int id, const std::string& text, std::string* error) {
  HWND holder = ControlHolder(id, viewWindow_, error);
  if (!holder) return false;
  const std::wstring kind = ControlKind(holder, id);
  if (kind != L"COMBOBOX" && kind != L"EDIT") {
    *error = "control " + std::to_string(id) + " is no combo box or edit field: it has no text to edit";
    return false;
  }
  if (!Usable(holder, id, "type into", error)) return false;
  HWND field = ::GetDlgItem(holder, id);
  ::SetFocus(field);
  ::SetWindowText(field, L"");
  for (wchar_t c : Widen(text)) SendMessage(field, WM_CHAR, c, 1);
  ::SetFocus(holder);
  Pump();
  return true;
}

bool Session::SetRegistryValue(HKEY root, const std::string& subKey, const std::string& name, const std::string& value,
                               bool numeric, std::string* error) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyEx(root, Widen(subKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    std::wstring text = Widen(value);
    DWORD number = numeric ? static_cast<DWORD>(std::stoll(value)) : 0;
    status = numeric ? RegSetValueEx(key, Widen(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number)
                     : RegSetValueEx(key, Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  if (status == ERROR_SUCCESS) return true;
  *error = "the registry refused value '" + ShownWord(name) + "' of '" + ShownWord(subKey) + "' (" +
           RegistryRefusal(status) + ")";
  return false;
}

std::string Session::Prompt() const {
  VexMsgTarget* command = VexMsgTarget::FromCommand(ActiveCommand());
  return command ? command->CurrentPrompt().Utf8() : std::string();
}

void Session::QueueAnswer(win::UserAnswer answer) { win::Host::Current().User().Queue(std::move(answer)); }

bool Session::AnswersTaken(std::string* error) {
  std::string refusal = win::TakeUserStepRefusal();
  if (refusal.empty()) return true;
  *error = refusal + " (a step of the scripted user's answer)";
  return false;
}

win::EventLog& Session::Events() { return win::Host::Current().Events(); }

std::string Session::DumpText() const { return DocumentJson(*this); }

bool Session::Dump(const std::filesystem::path& file, std::string* error) const {
  return WriteStreamedFile(file, [this](const TextSink& write) { WriteDocumentJson(*this, write); }, error);
}

bool Session::SaveSvg(const std::filesystem::path& file, std::string* error) const {
  return WriteTextFile(file, DocumentSvg(*this), error);
}

}  // namespace shell
