#pragma once
// Identifiers shared by the resource script and the code. IDOK (1) and
// IDCANCEL (2) stay unused: the dialog manager sends them for Enter and Esc.

#define FORM1_CLASS "QuillmarForm1"

#define IDI_QUILLMAR 1
#define IDR_BANNER 10
#define IDR_BANNER_2X 11

#define IDD_FORM1 100
#define IDD_TABSHEET1 101
#define IDD_TABSHEET2 102

#define IDC_IMAGE1 1001
#define IDC_LABEL2 1002
#define IDC_STATUSBAR1 1003
#define IDC_PAGECONTROL1 1004
#define IDC_BUTTON2 1005
#define IDC_BUTTON3 1006
#define IDC_EDIT_SOFTVER 1007
#define IDC_GROUPBOX1 1101
#define IDC_LABEL1 1102
#define IDC_MEMO_DATA 1103
#define IDC_EDIT1 1104
#define IDC_BUTTON1 1105
#define IDC_MEMO_SHOW 1106
#define IDC_GROUPBOX2 1201
#define IDC_LABEL3 1202
#define IDC_LABEL4 1203
