// Everything an MFC extension library includes.
#pragma once

#include <afxwin.h>
