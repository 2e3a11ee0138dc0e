/*
 * Counts busy states per thread and appends each resulting count to the host's events.
 */
#include "afx/olemsgfilter.h"

#include "win/host.h"

namespace {

void RecordBusyCount(int count) {
  win::Event event;
  event.type = "busyState";
  event.answer = count;
  win::Host::Current().Events().Append(std::move(event));
}

}  // namespace

void COleMessageFilter::BeginBusyState() { RecordBusyCount(++busy_); }

void COleMessageFilter::EndBusyState() {
  // At zero the count stays put, but an event still goes out.
  if (busy_ > 0) --busy_;
  RecordBusyCount(busy_);
}

COleMessageFilter* AfxOleGetMessageFilter() {
  thread_local COleMessageFilter filter;
  return &filter;
}
