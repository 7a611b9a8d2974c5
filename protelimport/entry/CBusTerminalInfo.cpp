/*
 * Supplies the run-time class data and destructor of the bus entry record.
 */
#include "protelimport/entry/CBusTerminalInfo.h"

IMPLEMENT_DYNAMIC(CBusTerminalInfo, CObject)

CBusTerminalInfo::~CBusTerminalInfo() = default;
