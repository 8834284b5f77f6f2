proc work {} {
    text .t -yscrollcommand {.s set} -wrap word -borderwidth 1 -highlightthickness 0
    scrollbar .s -command {.t yview}
    place .t -x 10 -y 10 -width 605 -height 460
    place .s -x 615 -y 10 -width 15 -height 460
    set t ""
    for {set i 1} {$i <= 100000} {incr i} { append t "line $i\n" }
    append t "line 100001"
    .t insert end $t
    .t tag add last {end -1 lines linestart} {end -1 chars}
    .t tag configure last -background red
    .t see end
    return [lindex [split [.t index {end -1 chars}] .] 0]
}
