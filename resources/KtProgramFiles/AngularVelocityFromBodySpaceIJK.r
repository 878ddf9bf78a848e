% AngularVelocityFromBodySpaceIJK(A, BODYijk or SPACEijk, q1, q2, q3)
% The angular velocity, in A's basis, of a frame A oriented by the sequence
% of the three angles: its components are the elements (2,3), (3,1) and
% (1,2) of Dt(R)*R^T, R the rotation matrix of the sequence.
Expand(Vector(#1#, [Dt([0,1,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([0,0,1]*GetRotationMatrix(#2#,#3#,#4#,#5#)); Dt([0,0,1]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([1,0,0]*GetRotationMatrix(#2#,#3#,#4#,#5#)); Dt([1,0,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))*GetTranspose([0,1,0]*GetRotationMatrix(#2#,#3#,#4#,#5#))]))
