; TO: recalls a text from the history and runs it again.
(defun C:TO () (command (torvel)) (princ))
