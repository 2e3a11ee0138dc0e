/*
 * Stores and reads a symbol file's position record, and replaces a placed symbol by copies of the
 * file's elements. The setters check the values and write one fixed-size record into a stream of
 * the file; the getter checks size, version and values on the way back. Dissolving reads the
 * symbol's placement, then the file's recorded origin, then loads the file as a second document.
 * From these it builds one matrix and copies the elements across inside an undo group, which is
 * cancelled if any step in it fails.
 */
#include "symbol/symbolplace.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"
#include "storage/storage.h"
#include "symbol/symboldoc.h"

namespace {

constexpr std::uint32_t kPositionVersion = 1;

// Written to the stream as raw bytes, so the order and types of the fields are the file format.
// Changing them calls for a new version number.
struct PositionRecord {
  std::uint32_t version = kPositionVersion;
  std::uint32_t flags = 0;
  double values[6] = {};  // range x1, y1, x2, y2; origin x, y
};
// Two 4-byte numbers and six 8-byte doubles: 8 + 48 = 56, with no padding.
static_assert(sizeof(PositionRecord) == 56);

// Also checks the order of the corners. Equal corners pass, so an empty range such as (0, 0, 0, 0)
// is valid.
bool Finite(const tagGBox2d& range, const tagGPosition2d& origin) {
  for (double v : {range.x1, range.y1, range.x2, range.y2, origin.x, origin.y})
    if (!std::isfinite(v)) return false;
  return range.x1 <= range.x2 && range.y1 <= range.y2;
}

HRESULT WriteRecord(IStorage* file, const PositionRecord& record) {
  com::Ref<IStream> stream;
  // STGM_CREATE replaces a stream of that name, which is how an earlier record disappears.
  HRESULT hr = file->CreateStream(kSymbolPositionStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                  stream.put());
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  hr = stream->Write(&record, sizeof record, &written);
  // A write can report success and still store fewer bytes; that is turned into an error so no
  // cut-off record is accepted.
  if (SUCCEEDED(hr) && written != sizeof record) hr = STG_E_MEDIUMFULL;
  return hr;
}

HRESULT ReadRecord(IStorage* file, tagGBox2d* range, tagGPosition2d* origin) {
  *range = {};
  *origin = {};
  com::Ref<IStream> stream;
  HRESULT hr = file->OpenStream(kSymbolPositionStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
  // The outputs were cleared above, so a file without a record gives an empty range and the origin
  // (0, 0).
  if (hr == STG_E_FILENOTFOUND) return S_FALSE;
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  if (FAILED(hr = stream->Stat(&stat, STATFLAG_NONAME))) return hr;
  PositionRecord record;
  // The size is compared before reading, so a longer record is refused as well as a shorter one.
  if (stat.cbSize.QuadPart != sizeof record) return STG_E_DOCFILECORRUPT;
  ULONG read = 0;
  if (FAILED(hr = stream->Read(&record, sizeof record, &read))) return hr;
  if (read != sizeof record || record.version != kPositionVersion) return STG_E_DOCFILECORRUPT;
  *range = {record.values[0], record.values[1], record.values[2], record.values[3]};
  *origin = {record.values[4], record.values[5]};
  // The outputs are already filled when this check fails, so callers must go by the result code.
  return Finite(*range, *origin) ? S_OK : STG_E_DOCFILECORRUPT;
}

// The placement of a symbol: its file, origin and scale.
struct Placement {
  std::wstring file;
  tagGPosition2d origin{};
  double scale = 1.0;
};

HRESULT ReadPlacement(IUnknown* symbol, Placement* placement) {
  HRESULT hr = S_OK;
  auto link = COM_QUERY_AS(IVexSymbolLink, symbol, &hr);
  auto placed = COM_QUERY_AS(IVexSymbol, symbol, &hr);
  auto scale = COM_QUERY_AS(IVexSymbolScale, symbol, &hr);
  // The object counts as a symbol when it offers link, origin and scale; lacking one of them is
  // enough to refuse it.
  if (!link || !placed || !scale) return E_NOINTERFACE;
  com::Bstr path;
  if (FAILED(hr = link->GetPath(path.put()))) return hr;
  placement->file = path.get() ? path.get() : L"";
  if (placement->file.empty()) return STG_E_FILENOTFOUND;
  double origin[3] = {};
  if (FAILED(hr = placed->GetOrigin(origin))) return hr;
  // The third coordinate is dropped, as the placement is worked out in the plane.
  placement->origin = {origin[0], origin[1]};
  return scale->GetScale(&placement->scale);
}

// Copies the source document's elements into the container that holds the symbol, with the
// relationships among them, each moved by the matrix and announced as new.
HRESULT CopyInto(drawcore::Document& source, drawcore::Element& symbol, const tagGMatrix2d& move,
                 std::vector<com::Ref<IUnknown>>* copies) {
  com::Ref<IVexObjectCopier> copier;
  HRESULT hr = CoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                                copier.put_void());
  if (FAILED(hr)) return hr;
  // Maps the file's root to the symbol's own container, so the copies land beside the symbol, even
  // inside a group, and not at the root of the target document.
  if (FAILED(hr = copier->MapTarget(source.Root().Self(), symbol.Owner()->Self(), 0))) return hr;
  std::vector<IUnknown*> elements;
  for (drawcore::Element* element : source.Elements()) elements.push_back(element->Identity());
  auto items = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create(elements));
  // All elements are duplicated in one call, which lets the copier carry over the relationships
  // among them.
  if (FAILED(hr = EngDuplicateObjects(items.get(), copier.get(), 0))) return hr;
  const tagGTransform3d transform = NumMatrix3dFrom2d(move);
  void* position = nullptr;
  hr = copier->GetStartPosition(&position);
  while (SUCCEEDED(hr) && position) {
    com::Ref<IUnknown> from, copy;
    DWORD copyFlags = 0;
    if (FAILED(hr = copier->GetNext(&position, from.put(), copy.put(), &copyFlags))) break;
    // Copies flagged for it are registered before they are moved. If that fails the move is
    // skipped and the loop ends with the error.
    if (copyFlags & kVexCopyRegister) hr = EngRegisterNewObject(copy.get());
    auto movable = COM_QUERY_AS(IVexTransformable, copy.get());
    if (SUCCEEDED(hr)) hr = movable ? movable->Transform(&transform, 0) : E_NOINTERFACE;
    copies->push_back(std::move(copy));
  }
  return hr;
}

}  // namespace

HRESULT SetSymbolPositionInStorage(IStorage* file, const tagGBox2d* range, const tagGPosition2d* origin, LONG flags) {
  if (!file || !range || !origin) return E_POINTER;
  if (!Finite(*range, *origin)) return E_INVALIDARG;
  PositionRecord record;
  record.flags = static_cast<std::uint32_t>(flags);
  const double values[6] = {range->x1, range->y1, range->x2, range->y2, origin->x, origin->y};
  std::memcpy(record.values, values, sizeof values);
  return WriteRecord(file, record);
}

HRESULT SetSymbolPositionOnSheet(const wchar_t* fileName, const tagGBox2d* range, const tagGPosition2d* origin,
                                 LONG flags) {
  if (!fileName || !range || !origin) return E_POINTER;
  // Checked before the file is opened, so bad values never touch it.
  if (!Finite(*range, *origin)) return E_INVALIDARG;
  com::Ref<IStorage> file;
  // In transacted mode nothing reaches the file before Commit. If writing fails, the storage is
  // released uncommitted and the file keeps its old content.
  HRESULT hr = StgOpenStorage(fileName, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, nullptr, 0,
                              file.put());
  if (SUCCEEDED(hr)) hr = SetSymbolPositionInStorage(file.get(), range, origin, flags);
  return FAILED(hr) ? hr : file->Commit(STGC_DEFAULT);
}

HRESULT GetSymbolPositionOnSheet(const wchar_t* fileName, tagGBox2d* range, tagGPosition2d* origin) {
  if (!fileName || !range || !origin) return E_POINTER;
  com::Ref<IStorage> file;
  HRESULT hr = StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, file.put());
  return FAILED(hr) ? hr : ReadRecord(file.get(), range, origin);
}

HRESULT VexDissolveSymbol(IUnknown* symbol, LONG flags, IUnknown** result) {
  if (result) *result = nullptr;
  if (!symbol) return E_POINTER;
  Placement placement;
  HRESULT hr = ReadPlacement(symbol, &placement);
  if (FAILED(hr)) return hr;
  drawcore::Element* element = drawcore::Element::From(symbol);
  drawcore::Document* target = element ? element->OwnerDocument() : nullptr;
  if (!target || element->IsFree()) return E_INVALIDARG;
  tagGBox2d range{};
  tagGPosition2d fileOrigin{};
  // This opens and closes the file by itself, so it does not stand in the way of the exclusive
  // open below. S_FALSE is no failure here: a file without a record is placed by its point (0, 0).
  if (FAILED(hr = GetSymbolPositionOnSheet(placement.file.c_str(), &range, &fileOrigin))) return hr;
  com::Ref<IUnknown> manager;
  com::Ref<IStorage> storage;
  BYTE readOnly = 0;
  if (FAILED(hr = GetPersistMgrInNamedDocument(placement.file.c_str(), manager.put(), storage.put(), &readOnly)))
    return hr;
  // The elements are in the loaded document by now, so this reference to the storage is given up
  // early. `manager` keeps the document alive until the function returns.
  storage.reset();
  drawcore::Document* source = drawcore::Document::From(manager.get());
  if (!source) return E_UNEXPECTED;
  // The factors apply from left to right. With file origin (2, 1), scale 2 and symbol origin (10,
  // 5), the point (3, 1) goes to (1, 0), then (2, 0), then (12, 5), while the file origin itself
  // lands on (10, 5).
  const tagGMatrix2d move = NumMatrix2dMultiply(
      NumMatrix2dMultiply(NumMatrix2dTranslation({-fileOrigin.x, -fileOrigin.y}), NumMatrix2dScaling(placement.scale)),
      NumMatrix2dTranslation(placement.origin));
  IVexPersistManager* persist = target;
  if (FAILED(hr = persist->BeginUndoGroup(0, L"Dissolve Symbol", 0))) return hr;
  std::vector<com::Ref<IUnknown>> copies;
  hr = CopyInto(*source, *element, move, &copies);
  // Removal comes last because CopyInto needs the symbol's container, and a symbol whose copying
  // failed has to stay.
  if (SUCCEEDED(hr) && (flags & 1)) hr = persist->RemoveObject(symbol);
  // Runs on success and failure alike, so the group never stays open; 1 cancels it and takes back
  // the copies made so far.
  persist->EndUndoGroup(FAILED(hr) ? 1 : 0);
  if (FAILED(hr)) return hr;
  if (result) {
    std::vector<IUnknown*> made;
    for (const auto& copy : copies) made.push_back(copy.get());
    *result = com::UnknownEnum::Create(made);
  }
  return S_OK;
}
