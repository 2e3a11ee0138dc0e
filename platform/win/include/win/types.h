// Basic types, handles, result codes and constants of the operating-system layer.
// Every platform library and module builds on these declarations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using WCHAR = wchar_t;  // wide characters are the platform's wchar_t
using OLECHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPOLESTR = wchar_t*;
using LPCOLESTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using COLORREF = DWORD;
using ATOM = WORD;

#ifndef TRUE
// The guard keeps a definition made earlier by another header. BOOL is a plain int, so a call may
// answer some other nonzero value for yes: test a result against zero, not for equality with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct opaque pointer types, as on the original platform.
#define VEX_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  using name = name##__*
// Each use makes a struct of its own and names a pointer to it, so passing an HMENU where an HWND
// is expected fails to compile. Code that stores a number or an object of its own in a handle
// needs a reinterpret_cast.
VEX_DECLARE_HANDLE(HWND);
VEX_DECLARE_HANDLE(HINSTANCE);
VEX_DECLARE_HANDLE(HKEY);
VEX_DECLARE_HANDLE(HMENU);
VEX_DECLARE_HANDLE(HCURSOR);
VEX_DECLARE_HANDLE(HICON);
// Bitmaps, brushes, pens and fonts convert to HGDIOBJ implicitly because that is void*. The way
// back needs a cast, and the compiler can't check that the cast names the right kind.
VEX_DECLARE_HANDLE(HBITMAP);
VEX_DECLARE_HANDLE(HDC);
VEX_DECLARE_HANDLE(HACCEL);
VEX_DECLARE_HANDLE(HBRUSH);
VEX_DECLARE_HANDLE(HPEN);
VEX_DECLARE_HANDLE(HFONT);
VEX_DECLARE_HANDLE(HRSRC);
VEX_DECLARE_HANDLE(HRGN);
// The macro is undefined right after this, so a new handle type has to be declared above that
// point.
VEX_DECLARE_HANDLE(HKL);
#undef VEX_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGLOBAL = void*;
using HGDIOBJ = void*;

// Coordinates are signed: a point left of or above the origin has negative members.
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// By platform convention right and bottom lie just outside the rectangle, so the width is right -
// left with no 1 added: left 10 and right 30 cover 20 columns, 10 to 29.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;

// The sizes 4 + 2 + 2 + 8 make 16 bytes with no padding between members. IID and CLSID are aliases
// of this type, so the compiler won't notice an interface id passed as a class id.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
// Compares the three numbers first and goes through the eight bytes just when they agree, so most
// unequal pairs are settled at once.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }
// Orders member by member, the first difference deciding, which gives the strict ordering that
// std::map and std::set need for GUID keys. Data1 to Data3 compare as numbers, so on a
// little-endian machine the order differs from that of memcmp.
inline bool operator<(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
  // Equal values must answer false here; with true, an ordered container couldn't recognise a key
  // it already holds.
  return false;
}

// ---- Result codes --------------------------------------------------------------------
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
// The top bit of a result marks failure, so the test is on the sign. Positive codes count as
// success, S_FALSE among them.
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// Puts severity in bit 31, facility from bit 16 and code in the low bits: (1, 7, 5) gives
// 0x80070005, which is E_ACCESSDENIED. The parts aren't masked, so a code above 0xFFFF would run
// into the facility.
#define MAKE_HRESULT(sev, fac, code) \
  static_cast<HRESULT>((static_cast<unsigned>(sev) << 31) | (static_cast<unsigned>(fac) << 16) | static_cast<unsigned>(code))
// Zero stays S_OK and a negative value, taken to be a result code already, passes unchanged. A
// positive code keeps its low 16 bits and gains facility 7 and the failure bit: 87 is 0x57 and
// becomes 0x80070057, E_INVALIDARG. The argument is evaluated more than once, so it must have no
// side effects, and it should be signed, as LONG is, for the negative case to be recognised.
#define HRESULT_FROM_WIN32(x) \
  ((x) <= 0 ? static_cast<HRESULT>(x) : static_cast<HRESULT>(((x) & 0x0000FFFF) | (7 << 16) | 0x80000000))

constexpr HRESULT S_OK = 0;
// A success code with a second meaning, often "nothing to do" or "no". SUCCEEDED accepts it, so a
// caller that must tell the two apart compares with S_OK.
constexpr HRESULT S_FALSE = 1;
// The literal is too large for a signed 32-bit integer and is therefore unsigned. The cast turns
// it into the negative HRESULT that FAILED looks for, and the same holds for the failure codes
// below.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
// The low word is 14, not ERROR_NOT_ENOUGH_MEMORY (8). HRESULT_FROM_WIN32 of that error gives
// 0x80070008, which doesn't compare equal to this code though both report a lack of memory.
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
// Automation also uses this code as a value: a VARIANT of type VT_ERROR that holds it stands for
// an optional argument the caller left out.
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT TYPE_E_NAMECONFLICT = static_cast<HRESULT>(0x8002802D);  // a name another object has
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
// In Automation this says that the called member itself raised an error; the details travel
// separately in the EXCEPINFO of the call.
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);
constexpr HRESULT DISP_E_NOTACOLLECTION = static_cast<HRESULT>(0x80020011);

// Win32 error codes (registry and module calls answer these).
constexpr LONG ERROR_SUCCESS = 0;
// These codes are positive, so SUCCEEDED would take one for success if it were returned as an
// HRESULT unchanged. Pass it through HRESULT_FROM_WIN32 first: 2 becomes 0x80070002.
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_BAD_FORMAT = 11;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
// Tells the caller that its buffer was too small for the data, so it can retry with a larger one
// rather than treat the call as a lasting failure.
constexpr LONG ERROR_MORE_DATA = 234;
// Marks the normal end of an enumeration by index, not a fault: a loop over keys or values stops
// on it.
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_DLL_INIT_FAILED = 1114;
constexpr LONG ERROR_CANCELLED = 1223;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_BADDB = 1009;

// What a help request (WM_HELP, lParam) is about.
constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  // An untyped handle because its kind depends on iContextType; with HELPINFO_WINDOW it is a
  // window handle and has to be cast to HWND.
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

// What an owner-drawn control asks its parent to draw (WM_DRAWITEM, lParam): the entry, why
// (ODA_*), its state (ODS_*), and the device context and rectangle to draw it in.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
// The actions are bits and are tested with &. They share numbers with the states below, ODA_FOCUS
// and ODS_DISABLED both being 4, so itemAction and itemState must each be tested with their own
// set.
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // Unsigned, so an entry number of -1, the platform's mark for no entry, reads as 0xFFFFFFFF.
  // Check for it before using the number as an index.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// The size an owner-drawn control asks its parent for (WM_MEASUREITEM, lParam).
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  // This request carries neither a window handle nor a device context, unlike DRAWITEMSTRUCT, so
  // the parent knows the control by its type and id.
  UINT CtlID;
  UINT itemID;
  // The width and height are the answer: the parent writes them into the structure before it
  // returns from the message.
  UINT itemWidth;
  UINT itemHeight;
  DWORD_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- Window messages -----------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// Hit-test codes (WM_SETCURSOR and WM_MOUSEACTIVATE carry them in the low word of lParam) and
// what a window answers a mouse activation with.
constexpr int HTNOWHERE = 0;
// Read the code with LOWORD of lParam. In WM_SETCURSOR the high word holds the mouse message that
// led to the request, so comparing the whole lParam with a hit-test code fails.
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
// Typed LRESULT because a window procedure returns it directly as its answer.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCDESTROY = 0x0082;
// wParam is a virtual-key code, one of the VK_ values or, for a letter or digit key, the code of
// the capital letter or digit.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// wParam is a character, not a key code, and the two ranges overlap: the letter p is 0x70, which
// as a virtual key is VK_F1. Handle the two messages in separate cases.
constexpr UINT WM_CHAR = 0x0102;
// The SYS variants arrive for keys pressed while Alt is down, and for F10, so a handler of
// WM_KEYDOWN alone misses those keys.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMPAREITEM = 0x0039;
// The low word of wParam is the id of the control or menu item and the high word the notification
// code, as MAKEWPARAM(id, code) builds it. A menu choice and a button click both have 0 in the
// high word; a nonzero lParam, the control's window, tells them apart.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
// Mouse messages pack the position into lParam, x low and y high; take it out with GET_X_LPARAM
// and GET_Y_LPARAM so that negative coordinates survive. wParam holds the MK_ flags.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The high word of wParam is a signed distance, so it needs a cast to SHORT before use. The
// position is in screen coordinates here, unlike that of the button and move messages.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// From here up to WM_APP a number belongs to the window class that receives it. The trackbar and
// up-down messages below are such numbers and mean something else, or nothing, to another class.
constexpr UINT WM_USER = 0x0400;
// Trackbars (class TRACKBAR_CLASS) and up-down controls (UPDOWN_CLASS). Headless, a range
// control's window text is its position in decimal: setting the text moves it there (kept
// in range) and tells the parent (WM_HSCROLL with TB_ENDTRACK for a trackbar).
inline constexpr wchar_t TRACKBAR_CLASS[] = L"msctls_trackbar32";
inline constexpr wchar_t UPDOWN_CLASS[] = L"msctls_updown32";
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;       // wParam: redraw; lParam: the position
// Each end has just 16 bits: a range of 0 to 100 travels as 0x00640000. An end that doesn't fit
// loses its upper bits in MAKELONG; the separate minimum and maximum messages avoid the packing.
constexpr UINT TBM_SETRANGE = WM_USER + 6;     // lParam: MAKELONG(minimum, maximum)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
// Up-down messages of 16 bits: the range as MAKELONG(upper, lower), the position as
// MAKELONG(position, 0) (the high word nonzero when the position is unset).
constexpr UINT UDM_SETRANGE = WM_USER + 101;
// The upper end is in the low word, the reverse of TBM_SETRANGE: a range of 0 to 100 is 0x00000064
// here and 0x00640000 for a trackbar. Swapping the two turns the range round.
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // wParam: minimum; lParam: maximum
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam, lParam: int* minimum, maximum
constexpr UINT UDM_SETPOS32 = WM_USER + 113;    // lParam: the position; answers the old one
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
// A WORD because it travels as the low word of wParam in WM_HSCROLL.
constexpr WORD TB_ENDTRACK = 8;
constexpr UINT WM_APP = 0x8000;

// Button, edit, combo box and list box messages and notifications.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
constexpr UINT BN_CLICKED = 0;
constexpr UINT EM_GETSEL = 0x00B0;
// wParam is the start and lParam the end of the selection; 0 and -1 select the whole text.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;  // scrolls the caret into view
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
// Notification codes come in the high word of a WM_COMMAND's wParam and aren't messages: this one
// has the same number as WM_CUT, and EN_UPDATE the same as WM_USER.
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
// Copies the entry into the caller's buffer without being told its size. Ask CB_GETLBTEXTLEN first
// and allow one more character, since that length leaves out the terminating null.
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
// Notification numbers repeat between kinds of control: LBN_SELCHANGE is also 1. The handler has
// to know from the id or window which control sent it.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_GETSELCOUNT = 0x0190;
// Selects the items from wParam to lParam; with wParam above lParam, deselects them.
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
// Entry 0 is a valid answer, so compare with this constant rather than with zero. Kept in an
// unsigned variable, -1 becomes a very large index.
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

// Mouse-message key flags (wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
// These flags are bits to be tested with & and aren't virtual-key codes: VK_MBUTTON is 4, which as
// a flag is MK_SHIFT.
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual-key codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// The function keys are numbered without gaps, so key n is VK_F1 + n - 1: F5 is 0x70 + 4 = 0x74.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
// These tell the left key from the right one. Key messages carry the general VK_SHIFT, VK_CONTROL
// and VK_MENU instead, so a comparison of wParam with a sided code doesn't match there.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// Message boxes: buttons, icons, default button and answers.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// The button sets are numbers, not bits: MB_YESNOCANCEL is 3, which is also MB_OKCANCEL |
// MB_ABORTRETRYIGNORE. Mask first, then compare. A style of 0x0124 splits into 4 (MB_YESNO), 0x20
// (MB_ICONQUESTION) and 0x100 (MB_DEFBUTTON2) with the three masks.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
// A second name for the same value; a switch with both names as cases doesn't compile.
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
// Zero, so it can't be found with &: it is what holds when no other modality bit is set.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
// The answers start at 1, which leaves 0 free to report that no box could be shown. Dialogs use
// the same numbers as the ids of their buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

// Counts the terminating null, so a buffer of this size holds a path of at most 259 characters. It
// is unsigned: a negative int compared with it turns into a large number.
constexpr DWORD MAX_PATH = 260;

inline constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops what lies above, so a 64-bit value gives the same answer as its
// lower half. The result is unsigned: a packed -1 comes back as 65535.
inline constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Cutting lo to 16 bits first keeps a negative value from filling the high word with ones: (-1, 2)
// gives 0x0002FFFF.
inline constexpr LPARAM MAKELPARAM(int lo, int hi) {
  // The high half is widened to DWORD before the shift, since a WORD would be promoted to a signed
  // int and could be shifted into the sign bit. The outer DWORD also means that a 64-bit result
  // has zeros in its upper half, even when hi is negative.
  return static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)));
}
inline constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<DWORD>((static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)));
}
// The cast to SHORT restores the sign: a low word of 0xFFFF is x = -1, where LOWORD alone would
// answer 65535. Such positions occur while a window has the mouse captured and the pointer is left
// of it.
inline constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
inline constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }
// Red sits in the lowest byte, so the hex digits read blue, green, red: (255, 128, 0) is
// 0x000080FF. The parameters are bytes; an int argument above 255 wraps, 256 becoming 0.
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16));
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// A resource named by number travels in a name pointer.
inline LPCWSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))); }
// A number packed by MAKEINTRESOURCE is below 65536, so nothing is left after the shift. Ask this
// before reading a resource name as text, because such a pointer has no string behind it. A null
// pointer also answers true.
inline bool IS_INTRESOURCE(LPCWSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// Calling conventions have no meaning here; exports are the symbols a module makes visible.
#define WINAPI
#define CALLBACK
#define STDMETHODCALLTYPE
// Keeps a symbol visible to the dynamic loader even when the module is built with hidden
// visibility as the default.
#define VEX_DLLEXPORT __attribute__((visibility("default")))
// C linkage leaves the exported name unmangled, so it can be looked up by its plain name. For the
// same reason such a function can't be overloaded.
#define STDAPI extern "C" VEX_DLLEXPORT HRESULT

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;

// ---- Windows, controls, registry, clipboard and modules -------------------------------
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_RENDERFORMAT = 0x0305;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// This is the top bit, so a style kept in a signed LONG is negative when it is set. Test it with &
// rather than by comparing sizes.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Both bits of WS_BORDER and WS_DLGFRAME together. A window with just a border gives a nonzero
// result for style & WS_CAPTION, so compare that result with WS_CAPTION itself.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// This and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP. Which meaning holds depends
// on the window: the boxes for a top-level frame, grouping and tab order for a control in a
// dialog.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. It doesn't include WS_VISIBLE, so a window created with it alone has to be
// shown separately.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
// The smallest int, which no real coordinate is likely to equal. Check for it before doing
// arithmetic: once an offset is added it can't be recognised any more.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Window class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this style a window gets a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

// Button, edit, static, combo box and list box styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
// The AUTO kinds change their own check mark on a click; the plain ones leave that to the parent,
// which answers BN_CLICKED with BM_SETCHECK.
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
// The button kind is a number in the low four bits, so mask and compare: 0x1003 & 0x000F is 3, an
// automatic check box, and the rest is BS_PUSHLIKE. Testing for BS_CHECKBOX with & would match
// BS_AUTOCHECKBOX too.
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so the kind must be read as (style & 3) and compared; a bit
// test for CBS_DROPDOWN also accepts this one.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
// The sum of LBS_NOTIFY, LBS_SORT, WS_VSCROLL and WS_BORDER. Because it includes sorting, an added
// entry may not land at the end: use the index that LB_ADDSTRING answers.
constexpr DWORD LBS_STANDARD = 0x00A00003;
// An owner-drawn list box asks its parent to draw each entry (WM_DRAWITEM); its entries keep
// their texts either way here.
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;

// More button, edit, combo box and list box messages.
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
// BM_GETSTATE combines this bit with the check state in the low two bits: 5 means checked and
// pressed. Mask with 3 before comparing with the BST_ check values.
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
// Matches entries that begin with the text, whereas CB_FINDSTRINGEXACT wants the whole text to
// agree. LB_FINDSTRING and LB_FINDSTRINGEXACT differ in the same way.
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_FINDSTRING = 0x018F;
// wParam is the capacity of the int array in lParam; LB_GETSELCOUNT tells how large it has to be.
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
// A second failure value, for lack of space. Code that adds entries should therefore treat a
// negative answer as failure instead of comparing with CB_ERR alone.
constexpr int CB_ERRSPACE = -2;
constexpr int LB_ERRSPACE = -2;
constexpr int CB_OKAY = 0;
constexpr int LB_OKAY = 0;

// Window data indexes, relations, show commands and positioning flags.
constexpr int GWLP_WNDPROC = -4;
// The system's own window data has negative indexes because indexes from zero up address the extra
// bytes a class reserves for each window.
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
// The older GWL_ names have the same numbers, so either spelling reaches the same slot.
constexpr int GWL_ID = GWLP_ID;
constexpr int GWL_USERDATA = GWLP_USERDATA;
constexpr int GWL_WNDPROC = GWLP_WNDPROC;
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr UINT SWP_NOSIZE = 0x0001;
// The NO flags suppress a part of the change, so leaving one out applies the matching arguments: a
// call meant just to resize needs this flag, or the window also moves to the x and y given.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr WPARAM SIZE_RESTORED = 0;
inline const HWND HWND_TOP = nullptr;
// This and the values below are marks, not windows, and must not be dereferenced. They are const
// instead of constexpr because a constant expression can't contain a reinterpret_cast, which also
// rules them out as case labels.
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(std::intptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t{-2});
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(std::intptr_t{-3});
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(std::intptr_t{0xFFFF});

// Message retrieval and timers.
constexpr UINT PM_NOREMOVE = 0x0000;
// Without this flag a peeked message stays in the queue, and a loop that peeks again finds the
// same one.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;

// Message beeps (besides the MB_ICON* values and MB_OK).
constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

// System cursors (LoadCursor with a null instance).
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCE(32512);
// A number in the guise of a name pointer: 32513 is below 65536, so IS_INTRESOURCE accepts it. It
// mustn't be read or printed as a string.
inline const LPCWSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCWSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCWSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCWSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCWSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCWSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const LPCWSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCWSTR IDC_NO = MAKEINTRESOURCE(32648);
inline const LPCWSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline const LPCWSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const LPCWSTR IDC_HELP = MAKEINTRESOURCE(32651);

// Registry.
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
// Built from an unsigned number, so on a 64-bit system the upper half is zero. A root key made by
// sign extension from a 32-bit int would not compare equal.
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
// Several null-terminated strings in a row, closed by an empty one; the data therefore ends in two
// nulls, and an empty string can't be an entry.
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x00020019;
// KEY_READ and KEY_WRITE have the bit 0x00020000 in common, so access & KEY_WRITE is nonzero even
// for a key opened to read. Test KEY_SET_VALUE or KEY_CREATE_SUB_KEY to learn whether writing was
// asked for.
constexpr DWORD KEY_WRITE = 0x00020006;
constexpr DWORD KEY_EXECUTE = KEY_READ;
constexpr DWORD KEY_ALL_ACCESS = 0x000F003F;

// Clipboard formats and global memory blocks.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
// Text in WCHAR units with a terminating null. Compute the block size with sizeof(WCHAR), since
// wchar_t is not two bytes on every system.
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;
constexpr UINT GMEM_FIXED = 0x0000;
// A movable block is known by a handle that has to be locked to get a pointer, while a GMEM_FIXED
// block's handle is the pointer itself. As GMEM_FIXED is zero, it shows as the absence of this
// bit.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Module loading.
constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;

// Help requests.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
// The same number as HELP_INDEX, so a handler can't tell the two requests apart.
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_PARTIALKEY = 0x0105;
// The HH_ commands are a separate numbering that overlaps the HELP_ one: HH_DISPLAY_TOC and
// HELP_CONTEXT are both 1. A command has to be read together with the call it came through.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;

// Process creation.
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
// Such flags say which members of the start-up data are filled in; a position given without this
// one is ignored.
constexpr DWORD STARTF_USEPOSITION = 0x00000004;
constexpr DWORD STARTF_FORCEOFFFEEDBACK = 0x00000080;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;

// More error codes of windows, clipboard, modules and resources.
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_BAD_EXE_FORMAT = 193;
constexpr LONG ERROR_INVALID_FLAGS = 1004;
constexpr LONG ERROR_NOT_FOUND = 1168;
constexpr LONG ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr LONG ERROR_TLW_WITH_WSCHILD = 1406;
constexpr LONG ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr LONG ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr LONG ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr LONG ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr LONG ERROR_INVALID_INDEX = 1413;
constexpr LONG ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr LONG ERROR_INVALID_GW_COMMAND = 1419;
constexpr LONG ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr LONG ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Packs like MAKELPARAM but answers an unsigned 32-bit value: (0, 100) gives 0x00640000. Each half
// keeps its low 16 bits, so a negative half has to be read back through a cast to SHORT.
inline constexpr DWORD MAKELONG(int lo, int hi) {
  return static_cast<DWORD>(static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16);
}

constexpr LONG ERROR_CONTROL_ID_NOT_FOUND = 1421;
constexpr int VK_CAPITAL = 0x14;
// The digits run without a gap up to VK_NUMPAD9, so the digit is the code minus VK_NUMPAD0: 0x65
// is 5. As characters the same numbers are mostly lower-case letters.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
// The period key of the main keyboard, a different code from VK_DECIMAL on the numeric pad; a
// shortcut meant for both has to check both. Plus, minus and VK_ADD, VK_SUBTRACT are paired in the
// same way.
constexpr int VK_OEM_PERIOD = 0xBE;
