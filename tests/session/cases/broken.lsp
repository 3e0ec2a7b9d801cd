; A start-up file with a bad form in the middle; the forms around it still count.
(defun C:TO () (command (torvel)) (princ))
(setq greeting (strcat "hello" 5))
(defun C:HI () (princ "hi") (princ))
