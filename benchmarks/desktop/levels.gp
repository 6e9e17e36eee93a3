# CPU a frame per scene in the window, one bar a build:
#   gnuplot -e "data='FILE'; out='PNG'" benchmarks/desktop/levels.gp
# FILE holds one line a scene: name, then ms a frame for each build, oldest first (see levels.sh).
set terminal pngcairo size 960,500 font ",10" noenhanced
set output out
set title "Glimmoto: CPU a frame in the window under Xvfb (llvmpipe), ms, lower is better"
set yrange [0:*]
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set ylabel "ms CPU a frame (all threads)"
set xtics rotate by -30
set grid ytics
set key top right
plot data using 2:xtic(1) title "before: everything drawn, every frame", \
     '' using 3 title "hidden quads culled, every frame drawn whole", \
     '' using 4 title "culled, and only what changed drawn again"
