// The OLE object creation library "embedrt.dll": it makes the frame element that holds an
// embedded, linked or static OLE object inside a document. Nothing links against it: a
// caller loads it by name for each creation (LoadLibraryA), finds the export and frees the
// library when done; the frame lives on in the document.
//
//   using Create = HRESULT (*)(IUnknown*, IUnknown*, OleCreationDescriptor, REFIID, void**);
//   HMODULE library = LoadLibraryA("embedrt.dll");
//   auto create = reinterpret_cast<Create>(GetProcAddress(library, kCreateLumenOleObject));
//
// What it makes, by mode (the frame's lower-left corner at the centre of the view, scale 1):
//   0 link to a file, 3 embed a file: word 1 the wide file path. A picture file (PNG, JPEG,
//     BMP, GIF) is as large as its pixels at 96 per inch; any other file is a box of 1 x 1
//     inch labelled with its name. Mode 3 keeps the file's bytes in the document, mode 0 the
//     path as the link's display name (item flag 0x40). The file is read by the picture
//     reader (drawcore/picture_file.h): a path that is no regular file or does not open fails
//     with STG_E_FILENOTFOUND; a picture refused for its size, or one that does not decode
//     whole (also one whose header does not read when the file is named as a picture) with
//     ERROR_INVALID_DATA. Either refusal is told to the user in a message box naming the file
//     and what is wrong; nothing is made then.
//   6 new object of a class: word 1 points at the class id; a box of 2 x 1.5 inches labelled
//     with the class's user type (else the class id), item flag 0x20000.
//   1, 5, 7: word 1 an IDataObject (paste special hands the clipboard's). 5 embeds the bytes of
//     its "Embed Source" as mode 3 embeds a file's (sized by the picture they hold, else by the
//     "Object Descriptor"'s extent, else an inch box labelled with its user type). 1 links to
//     what its "Link Source" names: the "Link Source Descriptor"'s source of copy is the link's
//     display name; a file is linked as mode 0 links it, an item inside one ("path!item") is an
//     inch box labelled with that name (item flag 0x40 both). 7 makes a static picture (no item
//     flags) of the first picture format offered (CF_DIB, "PNG", "JFIF", "GIF"). A format
//     missing answers DV_E_FORMATETC, a picture that does not read ERROR_INVALID_DATA as a
//     result; nothing is made then.
// Every descriptor given is recorded in the session's event log as an event "oleCreate":
// flags the mode (word 0), text word 1 (the path, the class id or "dataObject"), answer word
// 2, and x nonzero when any of words 3-11 is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/unknown.h"
#include "drawcore/document_interfaces.h"
#include "win/types.h"

// Word 0 and words 2-11 are 32 bits; word 1 is pointer-sized (a path, a class id or an
// IDataObject), so the record carries a pointer on a 64-bit build.
struct OleCreationDescriptor {
  std::uint32_t mode;
  const void* source;
  std::uint32_t flags;
  std::uint32_t reserved[9];
};
static_assert(offsetof(OleCreationDescriptor, mode) == 0 && offsetof(OleCreationDescriptor, source) == sizeof(void*) &&
                  offsetof(OleCreationDescriptor, flags) == 2 * sizeof(void*) &&
                  offsetof(OleCreationDescriptor, reserved) == 2 * sizeof(void*) + 4,
              "word 0, the pointer-sized word 1, then words 2-11 of 32 bits");

enum OleCreationMode : std::uint32_t {
  kOleLinkFile = 0,
  kOleLinkData = 1,
  kOleEmbedFile = 3,
  kOleEmbedData = 5,
  kOleNewObject = 6,
  kOleStaticPicture = 7,
};
// Word 2 of the file modes.
constexpr std::uint32_t kOleFileCreationFlags = 0x10022;

inline constexpr char kEmbedrtLibrary[] = "embedrt.dll";
inline constexpr char kCreateLumenOleObject[] = "CreateLumenOleObject";
using CreateLumenOleObjectFunction = HRESULT (*)(IUnknown* document, IUnknown* view, OleCreationDescriptor descriptor,
                                                 REFIID iid, void** out);

// The library's switch for tests: what the next creations do, until set again (while the
// library stays loaded: a test keeps its own reference). Export "EmbedrtSetTestMode".
enum class EmbedrtTestMode : LONG {
  kNormal = 0,
  kNegativeResult = 1,   // E_FAIL, nothing made
  kEmptyResult = 2,      // S_OK with nothing made
  kNoMedium = 3,         // DV_E_TYMED, nothing made
  kNoFormat = 4,         // DV_E_FORMATETC, nothing made
};
inline constexpr char kEmbedrtSetTestMode[] = "EmbedrtSetTestMode";
// status: the item status word the frames made next report (0x8000000 abandon, 0x18000000
// cannot be broken; 0 normal).
using EmbedrtSetTestModeFunction = void (*)(EmbedrtTestMode mode, DWORD status);

