#pragma once
// Set to 1, the window uses none of Windows 10's DPI calls, as on Windows 7
// and 8.1: the system's DPI, its frame metrics and its status-bar font scaled.
// This shows on a newer system what the older ones show.
#define QUILLMAR_SYSTEM_DPI "QUILLMAR_SYSTEM_DPI"
