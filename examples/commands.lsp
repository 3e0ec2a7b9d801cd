; LISP commands around (torvel), TORVEL.ARX's recall, for cadhost (--load-lisp commands.lsp).
; Each asks the picker for a past command or LISP expression; a cancelled picker gives nil,
; and the command then does nothing.

; RE: recall a text, edit it, and run it. At a terminal Up brings the recalled text back to
; edit; an empty answer runs the text as it was.
(defun C:RE (/ text edited)
  (setq text (torvel))
  (if text
    (progn
      (princ (strcat "\nRecalled: " text))
      (setq edited (getstring T "\nEdited text (Up to edit it, Enter keeps it): "))
      (if (or (null edited) (= edited "")) (setq edited text))
      (command edited)))
  (princ))

; AGAIN: re-run N recalled texts, one pick each; the picks stop at the first cancel. A count
; that is not a number of 1 or more runs one text.
(defun C:AGAIN (/ count text)
  (setq count (atoi (getstring "\nHow many texts? ")))
  (if (< count 1) (setq count 1))
  (setq text T)
  (while (and text (> count 0))
    (setq text (torvel))
    (command text)
    (setq count (- count 1)))
  (princ))

; HIST: show the history in the picker and print the text picked, without running it.
(defun C:HIST (/ text)
  (setq text (torvel))
  (if text (princ (strcat "\n" text " (" (itoa (strlen text)) " bytes)")))
  (princ))
