// The clients the variable tables keep (the variable table's change listener) in the document
// file: the stream "VariableClients" holds their count, then per client its class id and a
// block with what the client saved of itself (IVexPersistRecord, class id checked, with its
// contents). A client whose class is missing or whose bytes it refuses is left out: the
// document opens without it.
#include <string>

#include "drawcore/change_interfaces.h"
#include "drawcore/content_stream.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "storage/storage.h"
#include "variable_table.h"

namespace formulacore {
namespace {

constexpr wchar_t kClientStream[] = L"VariableClients";

bool SavedBytes(IUnknown* client, std::string* bytes) {
  com::Ref<IVexPersistRecord> persist;
  com::Ref<IStream> stream;
  if (FAILED(client->QueryInterface(IID_IVexPersistRecord, persist.put_void())) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())))
    return false;
  VexPersistRecord record{stream.get(), kVexPersistSave | kVexPersistContents};
  if (FAILED(persist->CheckedSaveOrLoad(&record))) return false;
  STATSTG stat{};
  LARGE_INTEGER start{};
  if (FAILED(stream->Stat(&stat, 1)) || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  bytes->resize(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  return bytes->empty() || (SUCCEEDED(stream->Read(bytes->data(), static_cast<ULONG>(bytes->size()), &read)) &&
                            read == bytes->size());
}

bool WriteClients(drawcore::Document& document, drawcore::ContentWriter& out) {
  VariableTable* table = VariableTable::Of(&document, false);
  std::vector<std::pair<CLSID, std::string>> saved;
  for (const auto& [clsid, client] : table ? table->Clients() : decltype(table->Clients()){}) {
    std::string bytes;
    if (SavedBytes(client.get(), &bytes)) saved.emplace_back(clsid, std::move(bytes));
  }
  if (saved.empty()) return false;
  out.U32(static_cast<std::uint32_t>(saved.size()));
  for (const auto& [clsid, bytes] : saved) {
    out.Record(clsid);
    const size_t block = out.BeginBlock();
    out.Raw(bytes.data(), bytes.size());
    out.EndBlock(block);
  }
  return true;
}

void LoadClient(VariableTable* table, const CLSID& clsid, const std::string& bytes) {
  com::Ref<IVexPersistRecord> persist;
  com::Ref<IStream> stream;
  if (FAILED(table->ClientOf(clsid, IID_IVexPersistRecord, persist.put_void())) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())))
    return;
  LARGE_INTEGER start{};
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  VexPersistRecord record{stream.get(), kVexPersistLoad | kVexPersistContents};
  persist->CheckedSaveOrLoad(&record);  // a refused load leaves the client without its saved state
}

HRESULT ReadClients(drawcore::Document& document, drawcore::ContentReader& in) {
  const std::uint32_t count = in.Count(sizeof(CLSID) + 4);
  std::vector<std::pair<CLSID, std::string>> clients;
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    const CLSID clsid = in.Record<CLSID>();
    drawcore::ContentReader block = in.Block();
    std::string bytes(block.Left(), '\0');
    block.Raw(bytes.data(), bytes.size());
    clients.emplace_back(clsid, std::move(bytes));
  }
  if (in.Failed() || !in.AtEnd()) return STG_E_DOCFILECORRUPT;
  if (clients.empty()) return S_OK;
  VariableTable* table = VariableTable::Of(&document, true);
  for (const auto& [clsid, bytes] : clients) LoadClient(table, clsid, bytes);
  return S_OK;
}

const bool kClientsRegistered = [] {
  drawcore::RegisterContentPart(drawcore::ContentPart{
      kClientStream,
      [](drawcore::Document& document, const std::function<bool(const drawcore::Element*)>&,
         drawcore::ContentWriter& out) { return WriteClients(document, out); },
      [](drawcore::Document& document, drawcore::ContentReader& in) { return ReadClients(document, in); }});
  return true;
}();

}  // namespace
}  // namespace formulacore
