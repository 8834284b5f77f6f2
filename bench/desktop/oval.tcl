proc work {} {
    canvas .c -background white -highlightthickness 0 -borderwidth 0
    place .c -x 0 -y 0 -width 640 -height 480
    .c create oval 0 200 42 242 -fill red -outline {} -tags o
    update
    for {set i 1} {$i <= 2000} {incr i} {
        .c coords o [expr {$i % 560}] 200 [expr {$i % 560 + 42}] 242
        update idletasks
    }
    set c [.c coords o]
    return "[expr {int([lindex $c 0]) + 21}],221"
}
