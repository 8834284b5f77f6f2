proc work {} {
    for {set i 0} {$i < 1000} {incr i} {
        button .b$i -background blue -activebackground blue -borderwidth 1 -highlightthickness 0
        place .b$i -x [expr {($i % 40) * 16}] -y [expr {($i / 40) * 19}] -width 15 -height 18
    }
    return [llength [winfo children .]]
}
