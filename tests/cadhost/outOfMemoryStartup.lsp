; A string that doubles until no memory is left, in a start-up file.
(defun grow (s) (grow (strcat s s)))
(grow "0123456789abcdef")
