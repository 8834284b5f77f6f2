proc work {} {
    text .t -font {Helvetica 24 bold} -wrap word -borderwidth 1 -highlightthickness 0
    place .t -x 10 -y 10 -width 620 -height 460
    focus -force .t
    update
    for {set i 0} {$i < 400} {incr i} {
        foreach key {a b c d space} {
            event generate .t <KeyPress> -keysym $key -when now
            update idletasks
        }
    }
    return [string length [.t get 1.0 {end -1 chars}]]
}
