#pragma once
// The window's class and the resources beside its dialogs; the dialogs' and
// controls' ids are made from the form. IDOK (1) and IDCANCEL (2) stay unused:
// the dialog manager sends them for Enter and Esc.

#define FORM1_CLASS "QuillmarForm1"

#define IDI_QUILLMAR 1
#define IDR_BANNER 10
#define IDR_BANNER_2X 11
