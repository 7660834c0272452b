#!/usr/bin/env bash
# Writes a batch table of ROWS cases to standard output: gas, steam and liquid in turn, with
# operating pressures spread over the set-pressure bands (the benchmarks' input).
# Usage: bench/plant-table.sh ROWS
set -euo pipefail
echo "tag,insulation,vessel,wall_factor,opening,medium,t,q,Do,L,h,Po,Pw,K,M,Z,T,k,phi,hv,rho"
awk -v rows="$1" 'BEGIN {
    for (n = 0; n < rows; n++) {
        pw = 0.5 + (n % 97) * 0.1
        if (n % 3 == 0)      printf "G-%d,0,0,,2,0,100,400,2,10,,1.0,%g,0.65,29,1,100,1.4,0.5,2,\n", n, pw
        else if (n % 3 == 1) printf "S-%d,1,1,0,0,1,,2257,3.2,6.5,,,%g,,18,1,200,1.3,,,\n", n, pw
        else                 printf "L-%d,1,2,2,1,2,,400,2,,5,0.5,%g,0.65,29,1,20,1.4,,2,1000\n", n, pw
    }
}'
