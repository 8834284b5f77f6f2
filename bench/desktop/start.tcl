proc work {} { . configure -background red; return red }
