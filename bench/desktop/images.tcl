proc work {} {
    canvas .c -background white -highlightthickness 0 -borderwidth 0
    place .c -x 0 -y 0 -width 640 -height 480
    for {set i 0} {$i < 200} {incr i} {
        set p [image create photo -file $::env(PICTURE)]
        .c create image [expr {($i % 20) * 32}] [expr {($i / 20) * 32}] -image $p -anchor nw
    }
    return [llength [.c find all]]
}
