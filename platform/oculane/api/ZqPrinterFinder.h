#pragma once

// The colour library's printer finder: a snapshot of the printers taken when the finder is made.

#include "ZqTypes.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _ZqPrinterFinder ZqPrinterFinder;

// Lists the printers now: the print system's queues and the registered printer sources (the virtual
// lab's printer while the lab runs). May wait for the print system, up to its time limit.
ZqPrinterFinder* ZqPrinterFinderObjectCreate(PRStatus* status);

// Null is harmless.
void ZqPrinterFinderObjectRelease(ZqPrinterFinder* finder);

int32_t ZqPrinterFinderGetNumberOfPrinters(ZqPrinterFinder* finder, PRStatus* status);

// A new string, released with ZqUniStringRelease; null and kPRStatus_NotFound outside the list.
ZqUniString* ZqPrinterFinderGetPrinterName(ZqPrinterFinder* finder, int32_t index, PRStatus* status);

// The printer's driver (make and model); null and kPRStatus_NotFound for an unknown printer or one whose
// driver the print system does not tell.
ZqUniString* ZqPrinterFinderGetDriverName(ZqPrinterFinder* finder, const ZqUniString* printerName,
                                          PRStatus* status);

// kPRStatus_NotFound (and false) for a printer not in the list.
bool ZqPrinterFinderIsCMYKPrinter(ZqPrinterFinder* finder, const ZqUniString* printerName, PRStatus* status);
bool ZqPrinterFinderIsPostscriptPrinter(ZqPrinterFinder* finder, const ZqUniString* printerName,
                                        PRStatus* status);
// True when the list tells the printer's colours from the print system's listing alone: its driver file,
// read by asking for the printer by name (Printers), may tell otherwise.
bool ZqPrinterFinderIsListedOnly(ZqPrinterFinder* finder, const ZqUniString* printerName, PRStatus* status);

#ifdef __cplusplus
}
#endif
