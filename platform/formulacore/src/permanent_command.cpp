// The engine's permanent command of the variable table: a class the engine serves by class
// id; it only records its life in the session's event log.
#include "com/runtime.h"
#include "com/unaggregated.h"
#include "drawcore/quiet_command.h"
#include "formulacore/formulacore.h"
#include "win/host.h"

namespace formulacore {
namespace {

void RecordLife(const wchar_t* step) {
  win::Event event;
  event.type = "variableTableCommand";
  event.caption = step;
  win::Host::Current().Events().Append(std::move(event));
}

class TablePermanentCommand final : public drawcore::QuietCommand {
 public:
  TablePermanentCommand() : QuietCommand(L"VariableTablePermanentCommand") {}

  HRESULT Init(IUnknown*, IUnknown*, LPCOLESTR) override {
    RecordLife(L"init");
    return S_OK;
  }
  HRESULT Sleep(LONG flags) override {
    RecordLife(flags ? L"end" : L"sleep");
    return S_OK;
  }
  HRESULT WakeUp(LONG) override {
    RecordLife(L"wake");
    return S_OK;
  }
 private:
  ~TablePermanentCommand() override = default;
};

HRESULT CreateTablePermanentCommand(IUnknown* outer, REFIID iid, void** out) {
  return com::CreateUnaggregated(outer, iid, out, [] { return new TablePermanentCommand; });
}

const bool kServed =
    (com::RegisterPlatformClass(CLSID_VariableTablePermanentCommand, nullptr, &CreateTablePermanentCommand), true);

}  // namespace
}  // namespace formulacore
