; Start-up LISP for cadhost (--load-lisp startup.lsp), evaluated in every drawing.
; TO recalls a text from TORVEL.ARX's history with (torvel) and feeds it to the command
; line, so that the command or LISP expression runs again. When the picker is cancelled,
; (torvel) gives nil and (command nil) runs nothing.
(defun C:TO () (command (torvel)) (princ))
