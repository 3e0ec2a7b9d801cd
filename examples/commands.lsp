; LISP commands around (torvel), TORVEL.ARX's recall, for cadhost (--load-lisp commands.lsp).
; Each asks the picker for a past command or LISP expression; a cancelled picker gives nil,
; and the command then does nothing.

; RE: recall a text, edit it, and run it. An empty answer runs the text as it was.
(defun C:RE (/ text edited)
  (setq text (torvel))
  (if text
    (progn
      (princ (strcat "\nRecalled: " text))
      (setq edited (getstring T "\nEdited text (Enter keeps it): "))
      (if (or (null edited) (= edited "")) (setq edited text))
      (command edited)))
  (princ))

; AGAIN: re-run N recalled texts, one pick each; the picks stop at the first cancel.
(defun C:AGAIN (/ count text)
  (setq count (atoi-or-one (getstring "\nHow many texts? ")))
  (setq text T)
  (while (and text (> count 0))
    (setq text (torvel))
    (command text)
    (setq count (- count 1)))
  (princ))

; A count typed as digits, or 1 for anything else.
(defun atoi-or-one (typed / digits)
  (cond ((null typed) 1)
        ((= typed "") 1)
        ((= typed "2") 2)
        ((= typed "3") 3)
        ((= typed "4") 4)
        ((= typed "5") 5)
        (T 1)))

; HIST: show the history in the picker and print the text picked, without running it.
(defun C:HIST (/ text)
  (setq text (torvel))
  (if text (princ (strcat "\n" text " (" (itoa-small (strlen text)) " bytes)")))
  (princ))

; The number as text, for the small numbers of a length.
(defun itoa-small (n / digits text)
  (setq digits "0123456789" text "")
  (if (= n 0) (setq text "0"))
  (while (> n 0)
    (setq text (strcat (substr digits (+ (- n (* (/ n 10) 10)) 1) 1) text))
    (setq n (/ n 10)))
  text)
