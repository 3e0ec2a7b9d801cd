// The frame's command-line messages. The two definition failures are Korean, stored in
// the host's code page 949 as the host prints them.
#pragma once

// "\n함수(%s)를 정의할 수 없습니다!": the function cannot be defined.
#define TORVEL_MSG_DEFUN_FAILED                                         \
    "\n\xc7\xd4\xbc\xf6(%s)\xb8\xa6 \xc1\xa4\xc0\xc7\xc7\xd2 \xbc\xf6 " \
    "\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9!"

// "\n함수(%s)를 외부호출용으로 정의할 수 없습니다!": the function cannot be defined for
// calls from other applications.
#define TORVEL_MSG_REGFUNC_FAILED                                                              \
    "\n\xc7\xd4\xbc\xf6(%s)\xb8\xa6 \xbf\xdc\xba\xce\xc8\xa3\xc3\xe2\xbf\xeb\xc0\xb8\xb7\xce " \
    "\xc1\xa4\xc0\xc7\xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9!"

#define TORVEL_MSG_UNKNOWN_SUBROUTINE "\nUnknown subroutine!"
