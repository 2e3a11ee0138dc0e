// The thread's OLE message filter: while busy (BeginBusyState ... EndBusyState, nesting)
// calls from other processes are told to retry. Headless, only the busy count is kept; each
// change is recorded as Event{"busyState", answer = the count after it}.
#pragma once

class COleMessageFilter {
 public:
  void BeginBusyState();
  void EndBusyState();
  int BusyCount() const { return busy_; }

 private:
  int busy_ = 0;
};

// The message filter of the thread (one per session thread).
COleMessageFilter* AfxOleGetMessageFilter();
