// The LISP function torvel: shows the history in the picker and gives back the chosen text.
#pragma once

// Room for the picker's choice and its terminating zero.
constexpr int kChoiceSize = 1024;

// Prints the recall banner, lets the user pick a text of the history, records it again so
// that it moves to the head, and sets it as the LISP result (nil when nothing was picked).
// Sets no result when there is no recorder. Always RTNORM.
int recallHistory();
