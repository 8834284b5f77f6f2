# The same window, green, without a web engine (Tk has none).
proc work {} { . configure -background #00ff00; return green }
