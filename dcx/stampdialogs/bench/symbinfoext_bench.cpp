// The information page of a symbol document whose information holds many properties, made by
// class id and initialised with the document as the engine does: the page opened (every
// property read into the grid) and OK pressed (every row checked, the properties written
// again inside the page's undo step, which closes with the object; undone untimed before the
// next run). It must grow linearly with the number of properties.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "afx/shellext.h"
#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/page_extension_interfaces.h"
#include "drawcore/guid.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "symbol/symbinfo.h"
#include "win/api.h"
#include "win/host.h"

namespace {

VEX_IID(kInfoBenchClass, 02A6FBD0-F7DF-11CE-9A17-0800364E6302);
using InfoBenchClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

struct InfoBenchSession {
  std::unique_ptr<shell::Session> session;
  com::Ref<IClassFactory> factory;
  HMODULE module = nullptr;
  ~InfoBenchSession() {
    factory.reset();
    if (module) FreeLibrary(module);
  }
};

std::unique_ptr<InfoBenchSession> InformedDocumentSession(benchmark::State& state) {
  auto bench = std::make_unique<InfoBenchSession>();
  const char* folder = std::getenv("VEX_MODULES_DIR");
  bench->session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  IUnknown* document = bench->session->Document()->Identity();
  com::Ref<IUnknown> information;
  AttrDef integer{};
  if (FAILED(CreateSymbolInformation(document, information.put())) || FAILED(GetPropertyType(L"Integer", &integer)))
    state.SkipWithError("no symbol information");
  for (int64_t n = 0; n < state.range(0); ++n)
    SetSymbolInformationPropertyFF(information.get(), L"p" + std::to_wstring(n), integer, std::to_wstring(n));
  bench->session->Document()->Undo().Clear();
  bench->module = LoadLibrary(L"stampdialogs.dcx");
  auto classObject = bench->module ? reinterpret_cast<InfoBenchClassObject>(
                                         GetProcAddress(bench->module, "DllGetClassObject"))
                                   : nullptr;
  if (!classObject || FAILED(classObject(kInfoBenchClass, IID_IClassFactory, bench->factory.put_void())))
    state.SkipWithError("no symbol dialogs module");
  return bench;
}

void BM_SymbolInfoPageApplied(benchmark::State& state) {
  auto bench = InformedDocumentSession(state);
  for (auto _ : state) {
    {
      com::Ref<IVexPageExtensionInit> init;
      if (!bench->factory || FAILED(bench->factory->CreateInstance(nullptr, IID_IVexPageExtensionInit,
                                                                   init.put_void())) ||
          FAILED(init->Initialize(0, bench->session->Document()->Identity()))) {
        state.SkipWithError("the page extension was not made");
        break;
      }
      CShellPropertySheet sheet;
      sheet.AddPagesOf(init.get());
      shell::bench::QueueSheet(*bench->session, {{win::SheetStep::Action::Press, IDOK, {}}});
      if (sheet.DoModal() != IDOK) state.SkipWithError("the sheet was not shown");
    }
    shell::bench::UndoUntimed(state, *bench->session);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbolInfoPageApplied)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 10, 1000, 10000>);

}  // namespace
