# Engine ÷ peer on the CPU clock, per frame, window and software target (bench_peers --data DIR):
#   gnuplot -e "dir='DIR'; out='PNG'" ratios.gp
# DIR/window.dat and DIR/software.dat: frame, five contenders' ms, then engine ÷ each peer with
# its lowest and highest round (engine-nocull, sdl-geometry, sdl-copy, sfml).
set terminal pngcairo size 1000,760 font ",10" noenhanced
set output out
set multiplot layout 2,1 title "Glimmoto engine ÷ peer, CPU a frame, median of interleaved rounds (below 1: the engine is faster)"
set style data histograms
set style histogram errorbars gap 1 lw 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set yrange [0:*]
set ylabel "engine ÷ peer"
set xtics rotate by -20 nomirror
set grid ytics
set key top left horizontal
set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead dt 2 lw 1.5 front
set title "window (SDL's OpenGL renderer and SFML on llvmpipe, under Xvfb)"
plot dir.'/window.dat' every ::1 using 10:11:12:xtic(1) title "÷ bare SDL geometry", \
     '' every ::1 using 13:14:15 title "÷ bare SDL copy", \
     '' every ::1 using 16:17:18 title "÷ SFML"
set title "software target (SDL's software renderer; SFML has none; bare SDL geometry with its unsafe triangles cut)"
plot dir.'/software.dat' every ::1 using 10:11:12:xtic(1) title "÷ bare SDL geometry (cut)", \
     '' every ::1 using 13:14:15 title "÷ bare SDL copy"
unset multiplot
