proc work {} {
    set pages {}
    for {set i 1} {$i <= 20} {incr i} {
        canvas .c$i -background blue -width 640 -height 480 -highlightthickness 0
        .c$i create rectangle 10 10 110 40 -fill white -outline black
        .c$i create text 15 15 -text "Card $i" -anchor nw
        if {$i == 1} { place .c1 -x 0 -y 0 }
        update idletasks
        append pages [.c$i postscript -width 640 -height 480]
    }
    set f [open $::env(OUTPUT) w]
    puts -nonewline $f $pages
    close $f
    return 20
}
