% AngularVelocityFromBodySpaceIJK(A, sequence, q1, q2, q3)
Expand(Vector(#1#, [Dt([0,1,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([0,0,1]*GetRotationMatrix(#2#,#3#,#4#,#5#)); Dt([0,0,1]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([1,0,0]*GetRotationMatrix(#2#,#3#,#4#,#5#)); Dt([1,0,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([0,1,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))]))
