// What a command tells the engine of itself through GetProperties: its kind (kVexOneShotCommand,
// kVexToolCommand, kVexInteractiveCommand) and its flags. A null pointer is E_INVALIDARG, left
// to the caller to report. A one-shot command answers through KalOneShotCommand.
#pragma once

#include "drawcore/command_interfaces.h"
#include "win/types.h"

inline HRESULT KalTellProperties(LONG* kind, LONG* flags, LONG kindValue, LONG flagsValue) {
  if (!kind || !flags) return E_INVALIDARG;
  *kind = kindValue;
  *flags = flagsValue;
  return S_OK;
}
