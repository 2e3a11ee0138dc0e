// What the style benchmarks start from: a fresh application with one document whose style
// librarian is attached, and the application reset again when the benchmark is done.
#pragma once

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "style/style.h"
#include "win/host.h"

namespace style::bench {

struct StyleBenchDocument {
  drawcore::Document* document = nullptr;
  com::Ref<IVexStyleLibrarian> librarian;

  StyleBenchDocument() {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Bench");
    style::AttachLibrarian(document);
    static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian, librarian.put_void());
  }
  ~StyleBenchDocument() {
    librarian = {};
    drawcore::Application::Reset();
  }
  StyleBenchDocument(const StyleBenchDocument&) = delete;
  StyleBenchDocument& operator=(const StyleBenchDocument&) = delete;

  // The document as the style functions take it.
  IUnknown* Persistent() const { return static_cast<IVexPersistManager*>(document); }
};

}  // namespace style::bench
